/*
 * Fills the host name and the OS release fields. get_hostname takes the host name, converts it to
 * UTF-8 from the character set named in LANG when that is another set, copies up to HOST_LEN bytes
 * and cuts off a trailing partial three-byte character. get_osvsn copies the kernel release and
 * marks a cut one with '*'.
 */
#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <cstring>

#include "collect/probe_errors.h"
#include "collect/terminal_info.h"

namespace {

constexpr std::size_t kHostNameBufferSize = 64;
constexpr std::size_t kConvertedNameSize = 96;
constexpr char kTargetCharset[] = "UTF-8";
constexpr std::size_t kTargetCharsetLength = sizeof(kTargetCharset) - 1;
constexpr unsigned char kThreeByteLead = 0xE0;
constexpr int kThreeByteLength = 3;

const char* charsetOf(const char* lang) {
  const char* dot = std::strchr(lang, '.');
  // "zh_CN.GBK" gives "GBK"; a LANG without a dot, such as "C", is passed whole to iconv_open.
  return dot != nullptr ? dot + 1 : lang;
}

// The name in UTF-8 when the locale's character set is another one and converts; false
// (name left to the caller) otherwise.
bool convertToUtf8(const char* charset, const char* name, char (&converted)[kConvertedNameSize + 1]) {
  if (strncasecmp(charset, kTargetCharset, kTargetCharsetLength) == 0) return false;
  iconv_t converter = iconv_open(kTargetCharset, charset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  char* in = const_cast<char*>(name);
  std::size_t inLeft = std::strlen(name);
  char* out = converted;
  std::size_t outLeft = kConvertedNameSize;
  // iconv fails, and the raw name is used instead, on input it cannot convert or when 96 output
  // bytes are not enough.
  const bool done = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!done) return false;
  *out = '\0';
  return true;
}

}  // namespace

void delete_halfchn(char* buf, int len) {
  if (buf == nullptr) return;
  for (int at = 0; at < len && buf[at] != '\0';) {
    // A lead byte of 0xE0 or more counts as three bytes. With len 5, a character starting at 2
    // fits (2 + 3 = 5), but one starting at 3 is cut to NUL there.
    const int width = static_cast<unsigned char>(buf[at]) >= kThreeByteLead ? kThreeByteLength : 1;
    if (at + width > len) {
      buf[at] = '\0';
      return;
    }
    at += width;
  }
}

int get_hostname(char* h) { return get_hostname(h, CProbeSystem::real()); }

int get_hostname(char* h, CProbeSystem& system) {
  if (h == nullptr) return probe_failure(EINVAL);
  char name[kHostNameBufferSize]{};
  // A name longer than the buffer is used as far as it goes.
  if (system.hostName(name, sizeof(name)) != 0 && errno != ENAMETOOLONG) {
    SET_ERR_C(__func__, errno);
    return -1;
  }
  // Forces termination, because a name cut at the buffer size may come back without a NUL.
  name[sizeof(name) - 1] = '\0';
  const char* lang = system.environment("LANG");
  if (lang == nullptr) {
    SET_ERR_C(__func__, ENODATA);
    return probe_failure(ENODATA);
  }
  char converted[kConvertedNameSize + 1]{};
  const char* chosen = convertToUtf8(charsetOf(lang), name, converted) ? converted : name;
  // Copies at most HOST_LEN bytes, so h needs HOST_LEN + 1 bytes.
  const std::size_t length = strnlen(chosen, HOST_LEN);
  std::memcpy(h, chosen, length);
  h[length] = '\0';
  delete_halfchn(h, HOST_LEN);
  return 0;
}

int get_osvsn(char* ossn) { return get_osvsn(ossn, CProbeSystem::real()); }

int get_osvsn(char* ossn, CProbeSystem& system) {
  if (ossn == nullptr) return probe_failure(EINVAL);
  utsname info{};
  if (system.systemName(&info) != 0) {
    SET_ERR_C(__func__, errno);
    return -1;
  }
  const std::size_t length = strnlen(info.release, OS_VSN_LEN);
  std::memcpy(ossn, info.release, length);
  ossn[length] = '\0';
  // A longer release is marked as cut.
  if (length == OS_VSN_LEN) ossn[OS_VSN_LEN - 1] = '*';
  return 0;
}
