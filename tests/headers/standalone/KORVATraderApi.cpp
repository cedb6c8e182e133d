// Compiles when KORVATraderApi.h is the only include: applications may include it first.
#include "KORVATraderApi.h"
