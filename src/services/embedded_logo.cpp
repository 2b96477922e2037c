#include "services/embedded_logo.h"

// The picture builder writes the bytes as a list of numbers into the build tree.
#if __has_include("logo_png.inc")
static const unsigned char logo_bytes[] = {
#include "logo_png.inc"
};
const unsigned char* embedded_logo_png() { return logo_bytes; }
size_t embedded_logo_png_size() { return sizeof logo_bytes; }
#else
const unsigned char* embedded_logo_png() { return nullptr; }
size_t embedded_logo_png_size() { return 0; }
#endif
