// Compiles when KORVAApiError.h is the only include: applications may include it first.
#include "KORVAApiError.h"
