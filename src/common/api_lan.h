#pragma once

#include "common/korva_export.h"

// Message language of the process: 1 English, 0 Chinese (GBK). The two deliverables
// differ only in its start value; the check-connect line also sends it to the front.
KORVA_EXPORT extern int g_api_lan;
