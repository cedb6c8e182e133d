#pragma once

#include "KORVAApiCipher.h"

// Exported entries of the terminal-information collector: KorvaGetSysInfo,
// GetKorvaVersion, SM4_D_KEY and g_errMsg, declared once for the library and for
// applications in KORVAApiCipher.h.
//
// KorvaGetSysInfo writes the sealed terminal report into out: the Base64 text (no NUL) of
// the SM4-CBC cipher text, under SM4_D_KEY with a zero IV, of the inner text
// "1@<Base64 of the RSA-encrypted record>@<status flag>@<last probe error>" and its NUL.
// Results: -1 for a null out or real_size or a size below 1 (nothing is collected); the
// size needed when size is smaller (out untouched, *real_size = inner text length);
// otherwise 0, or -2 when a probe lacked permission (*real_size = characters written).
// Reports are collected one at a time: concurrent callers wait for each other.

// The sizes of the exported arrays; their definitions use these, so the compiler holds
// them to the declarations of the public header.
constexpr int SM4_D_KEY_LEN = 16;
constexpr int ERROR_MSG_SIZE = 1024;
