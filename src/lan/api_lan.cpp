/*
 * Holds the process's message language, fixed by the build through KORVA_API_LAN.
 */
#include "common/api_lan.h"

#ifndef KORVA_API_LAN
#error "KORVA_API_LAN must be set by the build (1 English, 0 Chinese)"
#endif

int g_api_lan = KORVA_API_LAN;
