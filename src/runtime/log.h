#pragma once

#include <atomic>

#include "KORVAApiLog.h"
#include "common/korva_export.h"

// The process-wide diagnostic log of the runtime. The library never configures it:
// nothing is written until the host installs an output through the switches of
// KORVAApiLog.h.

typedef struct __tagLOG_CONF_ITEM {
  // Read by every logging thread without a lock, so both are atomic.
  std::atomic<__PRINT> out_func{nullptr};  // null: write nothing
  std::atomic<int> min_level{0};           // lines of a higher level pass
} LOG_CONF_ITEM;

extern LOG_CONF_ITEM g_log_conf;

// Writes "YYYY/MM/DD hh:mm:ss:uuuuuu " and the formatted message, at most 4095
// characters in all, when `level` is greater than the configured minimum.
KORVA_EXPORT void LOG(int level, const char* f, ...) __attribute__((format(printf, 2, 3)));

void out2_destroy();

void out0(char* s);  // standard output
void out1(char* s);  // debugger view: nothing on this platform
void out2(char* s);  // the file output, when open
void out3(char* s);  // nothing
void outx(char* s);  // out2, then out3

// Sets SIGPIPE to ignored for the process after a failed connect, send or receive, and
// logs at level 5 which disposition that replaced ("L<place> apr_signal SIGPIPE ...").
// `place` tells the calling places apart.
void ignore_sigpipe_and_log(int place);
