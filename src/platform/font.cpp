// Fonts: a TrueType face rendered by FreeType once at load into coverage glyphs for every Latin-1
// character, packed into one picture (white, coverage as alpha) that draws tinted like any other;
// and the built-in bitmap font, made the same way from its cell grids.
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/builtin_font.h"
#include "platform/draw_internal.h"
#include "platform/file.h"

namespace {

struct Glyph {
    SDL_Rect src{0, 0, 0, 0};          // its place in the font's picture; empty for blank glyphs
    int left = 0;                      // from the pen position to the bitmap's left column
    int top = 0;                       // from the line's top to the bitmap's top row
    int advance = 0;
};

// A glyph before packing: 8-bit coverage rows.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// The largest font file taken: the game's own is 135 KB, and even large Latin fonts stay far
// below this.
constexpr size_t font_max_bytes = size_t(32) << 20;

// The built-in font's cells are drawn as 2 x 2 pixels, with one blank column between characters.
constexpr int builtin_cell = 2;

}  // namespace

struct TGlyphFont {
    int ascent = 0;                    // from the line's top to the baseline
    int line_height = 0;
    Glyph glyphs[256];
    TImageRef picture;
};

namespace {

FT_Library freetype = nullptr;
bool freetype_failed = false;
TGlyphFontRef current_font;            // null: the built-in font
TGlyphFontRef builtin_font;

int pixels_26_6(FT_Pos v) { return (int)((v + 32) >> 6); }

// Latin-1 characters that take no room: the control codes.
bool is_control(int code) { return code < 32 || (code >= 127 && code < 160); }

// Packs the bitmaps side by side in rows, a blank pixel around each so that smooth scaling does not
// bleed one glyph into the next.
void pack_glyphs(TGlyphFont& font, const std::vector<Bitmap>& bitmaps) {
    int atlas_w = 512;
    for (const auto& b : bitmaps) atlas_w = std::max(atlas_w, b.width + 2);
    int x = 1, y = 1, row_h = 0;
    for (int c = 0; c < 256; ++c) {
        const Bitmap& b = bitmaps[c];
        if (b.width <= 0 || b.height <= 0) continue;
        if (x + b.width + 1 > atlas_w) {
            x = 1;
            y += row_h + 1;
            row_h = 0;
        }
        font.glyphs[c].src = SDL_Rect{x, y, b.width, b.height};
        x += b.width + 1;
        row_h = std::max(row_h, b.height);
    }
    int atlas_h = y + row_h + 1;
    std::vector<uint32_t> px((size_t)atlas_w * atlas_h, 0x00FFFFFFu);
    for (int c = 0; c < 256; ++c) {
        const Bitmap& b = bitmaps[c];
        const SDL_Rect& r = font.glyphs[c].src;
        if (r.w <= 0) continue;
        for (int row = 0; row < b.height; ++row)
            for (int col = 0; col < b.width; ++col)
                px[(size_t)(r.y + row) * atlas_w + r.x + col] =
                    (uint32_t)b.coverage[(size_t)row * b.width + col] << 24 | 0xFFFFFFu;
    }
    std::vector<std::vector<uint32_t>> frames;
    frames.push_back(std::move(px));
    font.picture = img_make(atlas_w, atlas_h, std::move(frames), 2);
}

TGlyphFontRef make_builtin_font() {
    auto font = std::make_shared<TGlyphFont>();
    font->ascent = builtin_font_baseline * builtin_cell;
    font->line_height = builtin_font_rows * builtin_cell;
    std::vector<Bitmap> bitmaps(256);
    for (int c = 0; c < 256; ++c) {
        uint8_t rows[builtin_font_rows];
        if (!builtin_font_glyph((unsigned char)c, rows)) continue;
        font->glyphs[c].advance = (builtin_font_columns + 1) * builtin_cell;
        bool blank = std::all_of(rows, rows + builtin_font_rows, [](uint8_t r) { return r == 0; });
        if (blank) continue;
        Bitmap& b = bitmaps[c];
        b.width = builtin_font_columns * builtin_cell;
        b.height = builtin_font_rows * builtin_cell;
        b.coverage.assign((size_t)b.width * b.height, 0);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (rows[y / builtin_cell] >> (builtin_font_columns - 1 - x / builtin_cell) & 1)
                    b.coverage[(size_t)y * b.width + x] = 255;
    }
    pack_glyphs(*font, bitmaps);
    return font;
}

const TGlyphFont& active_font() {
    if (current_font) return *current_font;
    if (!builtin_font) builtin_font = make_builtin_font();
    return *builtin_font;
}

// The rendered glyph of the face's slot as 8-bit coverage (1-bit bitmaps widened).
Bitmap slot_bitmap(const FT_Bitmap& bm) {
    Bitmap b;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return b;
    b.width = (int)bm.width;
    b.height = (int)bm.rows;
    b.coverage.assign((size_t)b.width * b.height, 0);
    for (int y = 0; y < b.height; ++y) {
        const unsigned char* row = bm.buffer + (bm.pitch >= 0 ? y : y - b.height + 1) * bm.pitch;
        for (int x = 0; x < b.width; ++x) {
            uint8_t v;
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                v = (uint8_t)(bm.num_grays > 1 && bm.num_grays != 256 ? row[x] * 255 / (bm.num_grays - 1) : row[x]);
            else
                v = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0;
            b.coverage[(size_t)y * b.width + x] = v;
        }
    }
    return b;
}

}  // namespace

// Style 4 (smooth) is what the game asks for; every font renders anti-aliased.
TGlyphFontRef font_load(const std::string& path, int pixel_size, int style) {
    (void)style;
    if (!freetype && !freetype_failed && FT_Init_FreeType(&freetype) != 0) {
        freetype_failed = true;
        std::fprintf(stderr, "fonts: FreeType could not be started\n");
    }
    if (!freetype) return nullptr;
    // The file is read through our own layer, which refuses what is not a regular file; FreeType's
    // own open would wait for ever on a named pipe. The bytes must outlive the face.
    std::vector<uint8_t> bytes;
    FT_Face face = nullptr;
    if (!file_read_bytes(path, bytes, font_max_bytes) ||
        FT_New_Memory_Face(freetype, bytes.data(), (FT_Long)bytes.size(), 0, &face) != 0) {
        std::fprintf(stderr, "font %s: cannot be loaded\n", path.c_str());
        return nullptr;
    }
    int size = pixel_size;
    while (size > 0 && FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size) != 0) --size;
    if (size <= 0) {
        std::fprintf(stderr, "font %s: no usable size up to %d pixels\n", path.c_str(), pixel_size);
        FT_Done_Face(face);
        return nullptr;
    }
    auto font = std::make_shared<TGlyphFont>();
    const FT_Size_Metrics& m = face->size->metrics;
    font->ascent = pixels_26_6(m.ascender);
    font->line_height = pixels_26_6(m.height);
    if (font->line_height <= 0) font->line_height = font->ascent - pixels_26_6(m.descender);
    std::vector<Bitmap> bitmaps(256);
    for (int c = 0; c < 256; ++c) {
        if (is_control(c)) continue;
        // Latin-1 codes are the first 256 Unicode code points.
        if (FT_Load_Char(face, (FT_ULong)c, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        Glyph& g = font->glyphs[c];
        g.advance = pixels_26_6(slot->advance.x);
        g.left = slot->bitmap_left;
        g.top = font->ascent - slot->bitmap_top;
        bitmaps[c] = slot_bitmap(slot->bitmap);
    }
    FT_Done_Face(face);
    pack_glyphs(*font, bitmaps);
    return font;
}

void font_select(const TGlyphFontRef& font) { current_font = font; }

void font_draw_text(const std::string& text, double x, double y) {
    const TGlyphFont& font = active_font();
    if (!font.picture || !gfx_renderer()) return;
    int pen = 0;
    for (unsigned char c : text) {
        const Glyph& g = font.glyphs[c];
        // The glyph's handle is the line's top-left corner, so scale and rotation act about (x, y).
        if (g.src.w > 0)
            img_draw_region(*font.picture, 0, g.src, x, y, -(double)(pen + g.left), -(double)g.top,
                            gfx_state.scale_x, gfx_state.scale_y, gfx_state.rotation);
        pen += g.advance;
    }
}

int font_text_width(const std::string& text) {
    const TGlyphFont& font = active_font();
    int width = 0;
    for (unsigned char c : text) width += font.glyphs[c].advance;
    return width;
}

int font_text_height(const std::string& text) {
    (void)text;
    return active_font().line_height;
}
