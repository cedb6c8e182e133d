#pragma once

#include <atomic>

#include "common/korva_export.h"

// The process-wide diagnostic log of the runtime. The library never configures it:
// nothing is written until the host installs an output.

// An output: receives one stamped line without its line ending.
typedef void (*__PRINT)(char*);

typedef struct __tagLOG_CONF_ITEM {
    // Read by every logging thread without a lock, so both are atomic.
    std::atomic<__PRINT> out_func{nullptr};  // null: write nothing
    std::atomic<int> min_level{0};           // lines of a higher level pass
} LOG_CONF_ITEM;

extern LOG_CONF_ITEM g_log_conf;

// Output selectors of set_log_out_conf.
enum { __printf = 0, __win_outputdebugstr = 1, __write_file = 2, __write_file_and_view = 3 };

// Writes "YYYY/MM/DD hh:mm:ss:uuuuuu " and the formatted message, at most 4095
// characters in all, when `level` is greater than the configured minimum.
KORVA_EXPORT void LOG(int level, const char* f, ...) __attribute__((format(printf, 2, 3)));

// Sets the minimum level, then the output chosen by selector 0-3; false (output
// unchanged) for any other selector.
KORVA_EXPORT bool set_log_out_conf(int min_level, int out_func);
KORVA_EXPORT void set_log_out_func(int min_level, __PRINT func);
KORVA_EXPORT void set_log_level(int minLevel);

// Opens `path` as the file output, first moving an existing file of that name aside
// to "<path less its last 4 characters>-YYYYMMDD_hhmmss.log". False when the path is
// 512 characters or longer or the file cannot be opened.
KORVA_EXPORT bool out2_create(const char* path);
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
