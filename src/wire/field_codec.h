#pragma once

// Codec of the wire lines shared with the front: a line is the decimal command id, then
// each field after a single '|', then "\r\n". The encoder (field_encoder.h) builds request
// lines in place without printf; the decoder (field_decoder.h) walks a received line in
// place and fills record members.

#include "wire/field_decoder.h"
#include "wire/field_encoder.h"
#include "wire/line_format.h"
