// Compiles when KORVAApiCipher.h is the only include: applications may include it first.
#include "KORVAApiCipher.h"

#include <type_traits>

#include "../encrypt_type_abi.h"

// C++ keeps int as the fixed type: any int value is an ENCRYPT_TYPE.
static_assert(std::is_same<std::underlying_type<ENCRYPT_TYPE>::type, int>::value, "ENCRYPT_TYPE is an int");
