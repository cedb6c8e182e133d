// Compiles when KORVAApiLog.h is the only include: applications may include it first.
#include "KORVAApiLog.h"
