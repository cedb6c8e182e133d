// Compiles when KORVAApiDataType.h is the only include: applications may include it first.
#include "KORVAApiDataType.h"
