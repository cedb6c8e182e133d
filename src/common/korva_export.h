#pragma once

// Marks a symbol as part of the library's binary interface; everything else is hidden.
#define KORVA_EXPORT __attribute__((visibility("default")))
