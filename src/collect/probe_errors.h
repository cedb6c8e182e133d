#pragma once

#include <cerrno>

// The two forms of the collector's last error text in g_errMsg. Both keep errno as it
// was, since the report reads it right after a probe fails.
constexpr int MAX_ERROR_LEN = 48;  // a text and its NUL

// "<function>:[<error>][<system message>]", cut to MAX_ERROR_LEN - 1 characters.
void SET_ERR_C(const char* function, int error);

// "<function>:[-1][<text>]" for failures that no system call reports; the text is cut to
// MAX_ERROR_LEN - 1 characters when cut is set.
void SET_ERR_USR(const char* function, const char* text, bool cut = false);

// Result of a probe that fails for a reason no system call gave: errno then says which,
// and never looks like a permission failure.
int probe_failure(int reason);

// Closes a handle or reaps a command when a probe leaves, keeping errno as the probe left it.
template <typename Release>
class CReleaseOnExit {
 public:
  explicit CReleaseOnExit(Release release) : release_(release) {}
  ~CReleaseOnExit() {
    const int error = errno;
    release_();
    errno = error;
  }
  CReleaseOnExit(const CReleaseOnExit&) = delete;
  CReleaseOnExit& operator=(const CReleaseOnExit&) = delete;

 private:
  Release release_;
};
