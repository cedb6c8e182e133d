#ifndef KORVA_API_LOG_H
#define KORVA_API_LOG_H

// Switches of the library's process-wide diagnostic log. There is one for the whole
// process, apart from the daily log and the OpenApiLog log of each API object; it tells,
// among other things, why a connect, send or receive failed. The library logs at levels 0
// to 9 and never configures it: nothing is written until the application chooses an
// output here. Each line is stamped "YYYY/MM/DD hh:mm:ss:uuuuuu " and holds at most 4095
// characters; the outputs below end it with "\r\n". The switches may be called from any
// thread; a change holds for the lines that every thread logs after it. They are C++
// functions, exported with C++ linkage: this header is for C++ only.

// The library hides its symbols by default; the functions below are part of its interface.
#ifndef KORVA_TRADER_API_EXPORT
#define KORVA_TRADER_API_EXPORT __attribute__((visibility("default")))
#endif

// An output of the application's own: receives one stamped line without its line ending.
// It is called on whichever thread logs, from several threads at once.
typedef void (*__PRINT)(char*);

// The outputs that set_log_out_conf chooses from.
enum {
  __printf = 0,              // standard output
  __win_outputdebugstr = 1,  // a debugger view: writes nothing on Linux
  __write_file = 2,          // the file opened by out2_create
  __write_file_and_view = 3  // the same file
};

// min_level: a line is written only when its level is greater (-1 writes every line, 9
// none). out_func: one of the outputs above. Returns true; any other out_func returns
// false and keeps the output as it was, the level being set all the same.
KORVA_TRADER_API_EXPORT bool set_log_out_conf(int min_level, int out_func);

// min_level: as for set_log_out_conf. func: the output that receives the lines; null
// writes nothing.
KORVA_TRADER_API_EXPORT void set_log_out_func(int min_level, __PRINT func);

// minLevel: the new minimum level, as for set_log_out_conf; the output stays.
KORVA_TRADER_API_EXPORT void set_log_level(int minLevel);

// path: the file that __write_file writes to, at most 511 characters, created empty. A
// file of that name is first renamed to the path less its last 4 characters followed by
// "-YYYYMMDD_hhmmss.log" (trade.log becomes trade-20240105_093000.log), and a file opened
// before is closed. Returns false when the path is longer or the file cannot be opened;
// the file output then writes nothing.
KORVA_TRADER_API_EXPORT bool out2_create(const char* path);

#endif  // KORVA_API_LOG_H
