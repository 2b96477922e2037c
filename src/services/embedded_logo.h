#pragma once
// The logo picture built into the executable (a PNG made by the picture builder at build time).
#include <cstddef>

const unsigned char* embedded_logo_png();
size_t embedded_logo_png_size();
