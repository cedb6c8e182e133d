// Compiles when KORVATraderApiEx.h is the only include.
#include "KORVATraderApiEx.h"
