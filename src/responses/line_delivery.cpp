/*
 * Holds the out-of-line zeroing that deliverLine applies to its records.
 */
#include "responses/line_delivery.h"

#include <cstring>

namespace responses {

void ZeroBytes(void* bytes, std::size_t count) { std::memset(bytes, 0, count); }

}  // namespace responses
