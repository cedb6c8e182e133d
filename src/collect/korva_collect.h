#pragma once

#include "common/korva_export.h"

// Exported entries of the terminal-information collector.
//
// KorvaGetSysInfo writes the sealed terminal report into out: the Base64 text (no NUL) of
// the SM4-CBC cipher text, under SM4_D_KEY with a zero IV, of the inner text
// "1@<Base64 of the RSA-encrypted record>@<status flag>@<last probe error>" and its NUL.
// Results: -1 for a null out or real_size or a size below 1 (nothing is collected); the
// size needed when size is smaller (out untouched, *real_size = inner text length);
// otherwise 0, or -2 when a probe lacked permission (*real_size = characters written).
// Reports are collected one at a time: concurrent callers wait for each other.
constexpr int SM4_D_KEY_LEN = 16;
constexpr int ERROR_MSG_SIZE = 1024;

extern "C" {
KORVA_EXPORT int KorvaGetSysInfo(char* out, int size, int* real_size);
KORVA_EXPORT const char* GetKorvaVersion();

// Key of the local layer around the report, shared by the collector and the API that
// opens the report. Set at build time (KORVA_SM4_D_KEY); read-only at run time.
KORVA_EXPORT extern const unsigned char SM4_D_KEY[SM4_D_KEY_LEN];

// Text of the last probe failure; never cleared, so a report may carry an older one.
KORVA_EXPORT extern char g_errMsg[ERROR_MSG_SIZE];
}
