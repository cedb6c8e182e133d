// Compiles when KORVAApiStruct.h is the only include: applications may include it first.
#include "KORVAApiStruct.h"
