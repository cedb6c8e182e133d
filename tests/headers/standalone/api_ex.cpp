// Compiles when api_ex.h is the only include.
#include "requests/api_ex.h"
