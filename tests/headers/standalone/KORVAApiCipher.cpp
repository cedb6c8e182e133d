// Compiles when KORVAApiCipher.h is the only include: applications may include it first.
#include "KORVAApiCipher.h"
