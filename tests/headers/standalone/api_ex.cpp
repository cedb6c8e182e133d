// Compiles when api_ex.h is the only include.
#include "session/api_ex.h"
