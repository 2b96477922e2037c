// Pictures: PNG decoding with libpng into CPU pixels, strip cutting, pixel access, and drawing a
// frame through the renderer with the handle point, scale, rotation, colour and blend in force.
#include "platform/image.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include "platform/draw_internal.h"
#include "platform/file.h"
#include "platform/gfx.h"
#include "platform/soft_rotate.h"
#include "platform/sprite_cache.h"
#include "platform/sys.h"

namespace {

// Pictures larger than this are refused rather than risking a huge allocation on a damaged file.
constexpr png_uint_32 max_side = 16384;
// Total over all frames of a picture made by img_create, not per frame. The product is formed in
// size_t.
constexpr size_t max_pixels = size_t(8192) * 8192;
// A picture file may hold at most 2048 x 2048 pixels (16 MiB decoded): the game's largest are the
// 640 x 480 backgrounds, and even an 800 x 600 screen's worth of frames fits many times over.
// Its compressed bytes are capped to what such a picture could take at worst.
constexpr png_uint_32 max_file_side = 4096;
// The side limit and this area limit work together: a long strip of 4096 x 1024 holds exactly
// 4194304 pixels and passes, while 4096 x 1025 is refused although both sides are in range.
constexpr size_t max_file_pixels = size_t(2048) * 2048;
constexpr size_t max_file_bytes = size_t(32) << 20;

// Filled by decode_png and owned by its caller. The two vectors sit here rather than in decode_png
// because a libpng error jumps out of the middle of the decoding, and their destructors must still
// run afterwards.
struct Decoded {
    int width = 0;
    int height = 0;
    // Describes the file, not the decoded pixels, which have an alpha byte in either case.
    // apply_mask relies on the difference.
    bool has_alpha = false;             // an alpha channel or a transparent colour in the file
    std::vector<uint8_t> rgba;
    // One pointer into rgba for each row, as png_read_image wants them. They dangle as soon as
    // rgba is resized or replaced.
    std::vector<png_bytep> rows;
};

// Read position over a borrowed buffer; pos never passes size. The buffer must outlive the
// decoding, since nothing is copied here.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding n to pos, so a huge n cannot wrap round.
    // png_error does not return, so the copy below runs only when all n bytes exist.
    if (r->size - r->pos < n) png_error(png, "the file ends too early");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// libpng requires that an error handler never returns. The message goes into the caller's string
// first, then the jump lands at the setjmp in decode_png, which frees the libpng structures.
void on_png_error(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Given to libpng so that its default handler does not print warnings; a picture that only warns
// still loads.
void on_png_warning(png_structp, png_const_charp) {}

// Every PNG kind (grey, grey + alpha, RGB, RGBA, palette, 1 to 16 bits) becomes 8-bit RGBA. Nothing
// with a destructor may live in this frame: libpng reports errors by a long jump back into it.
bool decode_png(const uint8_t* data, size_t size, Decoded& out, std::string& error) {
    // The signature is only peeked at: the reader below starts at byte 0 again, so libpng sees the
    // whole file and needs no png_set_sig_bytes.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, on_png_error, on_png_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{data, size, 0};
    // Errors raised from here on arrive in this branch, including the png_error calls below. It
    // must come before the first call that reads, or an error would have no valid place to jump
    // to.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, read_from_memory);
    // Has to precede png_read_info, which checks the header against these limits. The area is
    // checked separately below, before any pixel memory is allocated.
    png_set_user_limits(png, max_file_side, max_file_side);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    if ((size_t)w * h > max_file_pixels) png_error(png, "the picture is too large");
    int color = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    bool transparent_colour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Taken from the file before the transformations are set up, because afterwards each picture
    // has four channels and the question could no longer be answered.
    out.has_alpha = (color & PNG_COLOR_MASK_ALPHA) != 0 || transparent_colour;
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparent_colour) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Opaque filler as a fourth byte, only where neither a channel nor a transparent colour
    // supplies alpha. Adding it in the other cases would not give the four bytes per pixel that
    // are checked below.
    if (!out.has_alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Makes the info structure describe the transformed rows, so the row size checked next is the
    // one png_read_image will write. For a 100 pixel wide picture that must be 400 bytes; a larger
    // row would overrun rgba.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)w * 4) png_error(png, "unexpected row layout");
    out.width = (int)w;
    out.height = (int)h;
    out.rgba.resize((size_t)w * h * 4);
    out.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) out.rows[y] = out.rgba.data() + (size_t)y * w * 4;
    png_read_image(png, out.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Converted before flags are tested or stored, since a raw -1 has all bits set and would also
// claim 4 and 8. Applying it twice is harmless: 3 stays 3.
int normal_flags(int flags) { return flags == -1 ? 3 : flags; }

// Shifts rather than byte copies, so the value is 0xAARRGGBB whatever the machine's byte order: r
// 0x10, g 0x20, b 0x30, a 0xFF gives 0xFF102030.
uint32_t pack_argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (uint32_t)a << 24 | (uint32_t)r << 16 | (uint32_t)g << 8 | b;
}

// A picture without an alpha channel loaded masked: the mask colour in force becomes transparent.
void apply_mask(std::vector<uint32_t>& px, int flags, bool has_alpha) {
    // With real alpha in the file the mask colour is left alone, so a pixel that happens to have
    // that colour stays visible.
    if (!(flags & 1) || has_alpha) return;
    auto byte = [](int v) { return (uint8_t)std::clamp(v, 0, 255); };
    // The mask colour is read at load time; changing it later does not affect pictures already
    // loaded. Only the low 24 bits are compared, and a match keeps its colour and loses its alpha.
    uint32_t key = pack_argb(byte(gfx_state.mask_r), byte(gfx_state.mask_g), byte(gfx_state.mask_b), 0);
    for (auto& p : px)
        if ((p & 0xFFFFFF) == key) p &= 0xFFFFFF;
}

// A file decoded ahead (img_decode_ahead) on a worker thread, waiting for its load.
struct Ahead {
    std::string path;
    std::vector<uint8_t> bytes;
    bool read = false;
    bool done = false;
    bool ok = false;
    Decoded d;
    std::string error;
};

struct AheadSet {
    std::mutex lock;
    std::condition_variable finished;
    std::vector<std::shared_ptr<Ahead>> waiting;   // not yet taken by a load
    std::vector<std::future<void>> workers;
};
// Never destroyed: a worker may still be decoding when the process ends.
AheadSet& ahead = *new AheadSet;

// The file's decoding if it was started ahead: waits for it and takes it out of the set.
std::shared_ptr<Ahead> take_ahead(const std::string& path) {
    std::unique_lock<std::mutex> hold(ahead.lock);
    auto it = std::find_if(ahead.waiting.begin(), ahead.waiting.end(), [&](const auto& a) { return a->path == path; });
    if (it == ahead.waiting.end()) return nullptr;
    std::shared_ptr<Ahead> a = *it;
    ahead.waiting.erase(it);
    ahead.finished.wait(hold, [&] { return a->done; });
    return a;
}

// The whole picture of a PNG file as 0xAARRGGBB pixels, the mask applied; false after a log line.
bool load_pixels(const std::string& path, int flags, Decoded& d, std::vector<uint32_t>& px) {
    std::vector<uint8_t> bytes;
    std::string error;
    bool decoded = false;
    if (auto a = take_ahead(path)) {
        if (!a->read) {
            std::fprintf(stderr, "picture %s: cannot be read\n", path.c_str());
            return false;
        }
        if (!a->ok) {
            std::fprintf(stderr, "picture %s: %s\n", path.c_str(), a->error.c_str());
            return false;
        }
        d = std::move(a->d);
        decoded = true;
    } else if (!file_read_bytes(path, bytes, max_file_bytes)) {
        std::fprintf(stderr, "picture %s: cannot be read\n", path.c_str());
        return false;
    }
    if (!decoded && !decode_png(bytes.data(), bytes.size(), d, error)) {
        std::fprintf(stderr, "picture %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    px.resize((size_t)d.width * d.height);
    for (size_t i = 0; i < px.size(); ++i) {
        const uint8_t* s = &d.rgba[i * 4];
        px[i] = pack_argb(s[0], s[1], s[2], s[3]);
    }
    d.rgba = {};
    apply_mask(px, flags, d.has_alpha);
    return true;
}

// Call only while the renderer that made the textures is alive. The slots are left null and the
// tint lists empty, so the next draw builds what it needs from the CPU pixels.
void destroy_textures(TImage::FrameTextures& ft) {
    for (auto*& t : ft.tex) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
    for (auto& tinted : ft.tinted) SDL_DestroyTexture(tinted.tex);
    ft.tinted.clear();
    ft.tint_uses.clear();
}

// Textures still belong to a live renderer only when they were made for the display now open.
bool textures_alive(const TImage& image) {
    // The generation is what tells an old display's textures from the present one's; a renderer
    // merely existing would not prove that these textures belong to it.
    return image.texture_generation == gfx_generation() && gfx_renderer() && SDL_WasInit(SDL_INIT_VIDEO);
}

// px must hold width * height pixels, as the upload reads that many. The caller owns the result,
// and null means the failure has been logged.
SDL_Texture* make_texture(const TImage& image, const std::vector<uint32_t>& px) {
    SDL_Texture* t = SDL_CreateTexture(gfx_renderer(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) {
        std::fprintf(stderr, "picture texture %dx%d: %s\n", image.width, image.height, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, px.data(), image.width * 4);
    SDL_SetTextureScaleMode(t, (image.flags & 2) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

bool frame_ok(const TImageRef& image, int frame) {
    return image && frame >= 0 && frame < (int)image->frames.size();
}

// A frame's few colours in steady use (the creatures' five, the black shadow, a font colour) each
// get a copy with the colour in its pixels; beyond that many a draw is tinted the generic way.
constexpr size_t tinted_per_frame = 8;

// The copy of a frame with the alpha blend's colour and alpha applied, or null (not kept).
SDL_Texture* tinted_texture(TImage& image, int frame, const BlendSetup& s) {
    // The slot exists because img_draw_region calls img_texture first, which sizes the textures
    // list. The key packs colour and alpha, so the same colour at another alpha counts as a
    // different copy.
    auto& ft = image.textures[frame];
    uint32_t key = (uint32_t)s.r << 24 | (uint32_t)s.g << 16 | (uint32_t)s.b << 8 | s.a;
    for (const auto& t : ft.tinted)
        if (t.key == key) return t.tex;
    if (ft.tinted.size() >= tinted_per_frame) return nullptr;
    // Only a colour asked for again and again earns a copy: a fade asks for a new one every frame.
    auto use = std::find_if(ft.tint_uses.begin(), ft.tint_uses.end(), [key](const auto& u) { return u.first == key; });
    if (use == ft.tint_uses.end()) {
        // Bounds the list of candidates. A fade fills it with colours seen once, and clearing it
        // also forgets the counts of steadier colours, which then start again from one.
        if (ft.tint_uses.size() >= 16) ft.tint_uses.clear();
        ft.tint_uses.push_back({key, 1});
        return nullptr;
    }
    // The first request records a count of 1, the second makes it 2, and the third builds the
    // copy. Until then null sends the caller back to the modulated texture.
    if (++use->second < 3) return nullptr;
    ft.tint_uses.erase(use);
    std::vector<uint32_t> px(image.frames[frame]);
    for (auto& p : px) p = tint_pixel(p, s.r, s.g, s.b, s.a);
    SDL_Texture* t = make_texture(image, px);
    if (!t) return nullptr;
    // No colour or alpha modulation is set on the copy, as both are already in its pixels and
    // would otherwise be applied twice.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ft.tinted.push_back({key, t});
    return t;
}

}  // namespace

TImage::~TImage() {
    if (textures_alive(*this))
        for (auto& ft : textures) destroy_textures(ft);
    sprite_cache_forget(id);
    sys_track_bytes(-tracked_bytes);
}

TImageRef img_make(int w, int h, std::vector<std::vector<uint32_t>> frames, int flags) {
    static uint64_t next_id = 0;
    auto image = std::make_shared<TImage>();
    image->id = ++next_id;
    image->width = w;
    image->height = h;
    image->flags = normal_flags(flags);
    image->frames = std::move(frames);
    image->tracked_bytes = (long long)image->frames.size() * w * h * 4;
    sys_track_bytes(image->tracked_bytes);
    return image;
}

// Builds textures on first use from the CPU pixels, which remain the master copy; that is how a
// picture loaded before a display exists, or kept across a change of display, can still be drawn.
// The picture keeps ownership of the returned texture.
SDL_Texture* img_texture(TImage& image, int frame, TexKind kind) {
    if (!gfx_renderer() || frame < 0 || frame >= (int)image.frames.size()) return nullptr;
    if (image.texture_generation != gfx_generation()) {
        // Made for a display that is gone: those textures went with its renderer.
        image.textures.assign(image.frames.size(), TImage::FrameTextures{});
        // Recorded only after the stale pointers were dropped without being destroyed. From here
        // textures_alive accepts this picture again.
        image.texture_generation = gfx_generation();
    }
    auto& ft = image.textures[frame];
    const auto& px = image.frames[frame];
    // Set by img_unlock_pixels after a write. All variants and tinted copies derive from the old
    // pixels, so they go together, and the alpha scan is redone because the new pixels may be
    // translucent.
    if (ft.dirty) {
        destroy_textures(ft);
        ft.binary_alpha = true;
        for (uint32_t p : px) {
            uint32_t a = p >> 24;
            if (a != 0 && a != 255) { ft.binary_alpha = false; break; }
        }
        ft.dirty = false;
    }
    // With only 0 and 255 as alpha values, the threshold below would change nothing, so both kinds
    // share one texture.
    if (kind == TexKind::hard_alpha && ft.binary_alpha) kind = TexKind::normal;
    // A reference to the slot, so the assignments below also cache the result. After a failure it
    // stays null and the next draw tries again.
    SDL_Texture*& t = ft.tex[(int)kind];
    if (t) return t;
    if (kind == TexKind::normal) {
        t = make_texture(image, px);
    } else if (kind == TexKind::hard_alpha) {
        std::vector<uint32_t> hard(px);
        // Alpha 128 and above becomes 255, 127 and below becomes 0; the colour bits are kept.
        for (auto& p : hard) p = (p >> 24) >= 128 ? (p | 0xFF000000u) : (p & 0xFFFFFFu);
        t = make_texture(image, hard);
    } else {
        std::vector<uint32_t> pre(px);
        for (auto& p : pre) {
            // Colour multiplied by alpha, rounded down: 0x80FF4000 has alpha 128, so red 255
            // becomes 128, green 64 becomes 32, and the result is 0x80802000.
            uint32_t a = p >> 24;
            uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255, b = (p & 255) * a / 255;
            p = a << 24 | r << 16 | g << 8 | b;
        }
        t = make_texture(image, pre);
    }
    return t;
}

void img_draw_region(TImage& image, int frame, const SDL_Rect& src, double x, double y, double hx,
                     double hy, double scale_x, double scale_y, double rotation) {
    SDL_Renderer* r = gfx_renderer();
    if (!r || src.w <= 0 || src.h <= 0 || scale_x == 0.0 || scale_y == 0.0) return;
    BlendSetup s = gfx_blend_setup();
    if (!s.visible) return;
    SDL_Texture* t = img_texture(image, frame, s.kind);
    if (!t) return;
    SDL_SetTextureBlendMode(t, s.mode);
    SDL_SetTextureColorMod(t, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t, s.a);
    bool tint_by_copy = false;   // an unscaled alpha draw, faded or tinted, on the software renderer
    if (s.mode == SDL_BLENDMODE_BLEND && s.kind == TexKind::normal && (s.r & s.g & s.b & s.a) != 255 &&
        std::fmod(rotation, 360.0) == 0.0 && soft_renderer_in_use()) {
        if (SDL_Texture* tinted = tinted_texture(image, frame, s)) t = tinted;
        else tint_by_copy = true;
    }
    // The unrotated frame: mirrored where a scale is negative, so its handle point stays on (x, y).
    double ax = std::fabs(scale_x), ay = std::fabs(scale_y);
    double left = scale_x > 0 ? x - ax * hx : x - ax * (src.w - hx);
    double top = scale_y > 0 ? y - ay * hy : y - ay * (src.h - hy);
    double w = ax * src.w, h = ay * src.h;
    int flip = (scale_x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale_y < 0 ? SDL_FLIP_VERTICAL : 0);
    double angle = std::fmod(rotation, 360.0);
    if (angle == 0.0) {
        SDL_Rect dst{gfx_pixel_edge(left), gfx_pixel_edge(top), 0, 0};
        dst.w = gfx_pixel_edge(left + w) - dst.x;
        dst.h = gfx_pixel_edge(top + h) - dst.y;
        if (dst.w <= 0 || dst.h <= 0) return;
        // SDL's copy with a colour or alpha of its own takes its generic blitter, several times slower
        // than its plain one: the colour and alpha go into the pixels on the way instead.
        if (tint_by_copy && flip == 0 && dst.w == src.w && dst.h == src.h && src.x >= 0 && src.y >= 0 &&
            src.x + src.w <= image.width && src.y + src.h <= image.height) {
            const auto& px = image.frames[frame];
            soft_copy_pixels(px.data() + (size_t)src.y * image.width + src.x, src.w, src.h, image.width, dst.x,
                             dst.y, s);
            return;
        }
        if (flip == 0) SDL_RenderCopy(r, t, &src, &dst);
        else SDL_RenderCopyEx(r, t, &src, &dst, 0.0, nullptr, (SDL_RendererFlip)flip);
        return;
    }
    // A positive rotation turns clockwise on the screen (y grows downward), about the handle point.
    const bool linear = (image.flags & 2) != 0;
    if (sprite_cache_draw(image.id, frame, image.frames[frame], image.width, image.height, linear, src, s, x, y, hx,
                          hy, scale_x, scale_y, angle))
        return;
    if (soft_draw_rotated(image.frames[frame], image.width, image.height, (image.flags & 2) != 0, src, s, x, y,
                          hx, hy, scale_x, scale_y, angle))
        return;
    SDL_FRect dst{(float)left, (float)top, (float)w, (float)h};
    SDL_FPoint centre{(float)(x - left), (float)(y - top)};
    SDL_RenderCopyExF(r, t, &src, &dst, angle, &centre, (SDL_RendererFlip)flip);
}

void img_decode_ahead(const std::vector<std::string>& paths) {
    // The files are read here, one after the other (the file layer is the main thread's); only the
    // decoding, nearly all of the time, goes to the workers.
    std::vector<std::shared_ptr<Ahead>> mine;
    for (const auto& path : paths) {
        auto a = std::make_shared<Ahead>();
        a->path = path;
        a->read = file_read_bytes(path, a->bytes, max_file_bytes);
        if (!a->read) a->done = true;
        mine.push_back(a);
    }
    {
        std::lock_guard<std::mutex> hold(ahead.lock);
        ahead.waiting.insert(ahead.waiting.end(), mine.begin(), mine.end());
    }
    auto next = std::make_shared<std::atomic<size_t>>(0);
    auto work = [mine, next] {
        for (size_t i; (i = next->fetch_add(1)) < mine.size();) {
            Ahead& a = *mine[i];
            if (!a.read) continue;
            Decoded d;
            std::string error;
            bool ok = decode_png(a.bytes.data(), a.bytes.size(), d, error);
            std::lock_guard<std::mutex> hold(ahead.lock);
            a.bytes = {};
            a.d = std::move(d);
            a.error = std::move(error);
            a.ok = ok;
            a.done = true;
            ahead.finished.notify_all();
        }
    };
    // A few threads: the sounds decode on others at the same time.
    unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    std::lock_guard<std::mutex> hold(ahead.lock);
    for (unsigned i = 0; i < count; ++i) {
        try {
            ahead.workers.push_back(std::async(std::launch::async, work));
        } catch (const std::system_error&) {
            if (i == 0) {
                // No thread to be had: the loads decode their files themselves.
                for (const auto& a : mine)
                    ahead.waiting.erase(std::remove(ahead.waiting.begin(), ahead.waiting.end(), a), ahead.waiting.end());
            }
            break;
        }
    }
}

void img_prepare_turned(const TImageRef& image, int frame, double scale_x, double scale_y) {
    sprite_cache_prepare(image, frame, scale_x, scale_y);
}

TImageRef img_load(const std::string& path, int flags) {
    flags = normal_flags(flags);
    Decoded d;
    std::vector<uint32_t> px;
    if (!load_pixels(path, flags, d, px)) return nullptr;
    std::vector<std::vector<uint32_t>> frames;
    frames.push_back(std::move(px));
    return img_make(d.width, d.height, std::move(frames), flags);
}

TImageRef img_load(const TPixmapRef& pixmap, int flags) {
    if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0) return nullptr;
    int bpp = pixmap->format == 4 ? 3 : pixmap->format == 5 ? 4 : 0;
    // Each row, the last included, must have its full pitch in the buffer. This keeps
    // img_get_pixel from returning its 0 for a missing pixel, which would pass for transparent
    // black.
    if (bpp == 0 || pixmap->pitch < pixmap->width * bpp ||
        pixmap->pixels.size() < (size_t)pixmap->pitch * pixmap->height)
        return nullptr;
    flags = normal_flags(flags);
    std::vector<uint32_t> px((size_t)pixmap->width * pixmap->height);
    for (int y = 0; y < pixmap->height; ++y)
        for (int x = 0; x < pixmap->width; ++x)
            px[(size_t)y * pixmap->width + x] = img_get_pixel(pixmap, x, y);
    // A 24-bit pixmap has no alpha channel, so a masked picture made of it loses its mask colour.
    apply_mask(px, flags, pixmap->format == 5);
    std::vector<std::vector<uint32_t>> frames;
    frames.push_back(std::move(px));
    return img_make(pixmap->width, pixmap->height, std::move(frames), flags);
}

TImageRef img_load_strip(const std::string& path, int cell_w, int cell_h, int first, int count, int flags) {
    if (cell_w <= 0 || cell_h <= 0 || first < 0 || count <= 0) {
        std::fprintf(stderr, "picture %s: bad cells %dx%d from %d count %d\n", path.c_str(), cell_w,
                     cell_h, first, count);
        return nullptr;
    }
    flags = normal_flags(flags);
    Decoded d;
    std::vector<uint32_t> px;
    if (!load_pixels(path, flags, d, px)) return nullptr;
    // Whole cells only; leftover columns and rows are ignored. A 100 x 64 picture in 32 x 32 cells
    // has 3 across and 2 down, so 6 cells.
    int across = d.width / cell_w, down = d.height / cell_h;
    long long cells = (long long)across * down;
    // Also protects the division by across below: a cell wider than the picture gives zero cells,
    // and count is at least 1, so the function returns here. The sum is widened before it can
    // overflow.
    if ((long long)first + count > cells) {
        std::fprintf(stderr, "picture %s: %lld cells of %dx%d, fewer than the %d asked\n", path.c_str(),
                     cells, cell_w, cell_h, first + count);
        return nullptr;
    }
    std::vector<std::vector<uint32_t>> frames(count);
    for (int i = 0; i < count; ++i) {
        int cell = first + i;
        // In the 3 across example, cell 4 is column 1 of row 1, so its corner is (32, 32).
        int x0 = (cell % across) * cell_w, y0 = (cell / across) * cell_h;
        auto& f = frames[i];
        f.resize((size_t)cell_w * cell_h);
        for (int y = 0; y < cell_h; ++y)
            std::memcpy(&f[(size_t)y * cell_w], &px[(size_t)(y0 + y) * d.width + x0], (size_t)cell_w * 4);
    }
    return img_make(cell_w, cell_h, std::move(frames), flags);
}

TImageRef img_create(int w, int h, int frames, int flags) {
    // The signs are tested first, so the casts to size_t see positive numbers only. 64 frames of
    // 1024 x 1024 just reach max_pixels and are accepted; a 65th is refused.
    if (w <= 0 || h <= 0 || frames <= 0 || w > (int)max_side || h > (int)max_side ||
        (size_t)w * h * frames > max_pixels)
        return nullptr;
    std::vector<std::vector<uint32_t>> px(frames, std::vector<uint32_t>((size_t)w * h, 0));
    return img_make(w, h, std::move(px), flags);
}

void img_center_handle(const TImageRef& image) {
    if (!image) return;
    // Divided as doubles, so an odd size keeps its half: a 33 pixel wide frame is centred at 16.5.
    image->handle_x = image->width / 2.0;
    image->handle_y = image->height / 2.0;
}

void img_set_handle(const TImageRef& image, double x, double y) {
    if (!image) return;
    image->handle_x = x;
    image->handle_y = y;
}

int img_width(const TImageRef& image) { return image ? image->width : 0; }
int img_height(const TImageRef& image) { return image ? image->height : 0; }
int img_frame_count(const TImageRef& image) { return image ? (int)image->frames.size() : 0; }

void img_draw(const TImageRef& image, double x, double y, int frame) {
    if (!frame_ok(image, frame)) return;
    SDL_Rect src{0, 0, image->width, image->height};
    img_draw_region(*image, frame, src, x, y, image->handle_x, image->handle_y, gfx_state.scale_x,
                    gfx_state.scale_y, gfx_state.rotation);
}

void img_draw_stretched(const TImageRef& image, double x, double y, double w, double h, int frame) {
    // Written as !(w > 0) so that a NaN size is refused along with zero and negative ones.
    if (!frame_ok(image, frame) || !(w > 0) || !(h > 0)) return;
    SDL_Rect src{0, 0, image->width, image->height};
    img_draw_region(*image, frame, src, x, y, 0.0, 0.0, w / image->width, h / image->height, 0.0);
}

void img_tile(const TImageRef& image, double x, double y, int frame) {
    if (!frame_ok(image, frame) || !gfx_renderer()) return;
    double fw = image->width, fh = image->height;
    // The copy whose handle point is at (x, y) fixes the grid; start from the copy left of and above
    // the screen's top-left corner.
    double ox = x - image->handle_x, oy = y - image->handle_y;
    // Moves the grid by whole copies until its origin lies above -fw and at most 0. With ox 100
    // and fw 64, ceil gives 2 and x0 is -28; with ox 128, x0 is exactly 0. The handle is already
    // taken off, so the draws below pass 0.
    double x0 = ox - std::ceil(ox / fw) * fw, y0 = oy - std::ceil(oy / fh) * fh;
    SDL_Rect src{0, 0, image->width, image->height};
    for (double ty = y0; ty < gfx_height(); ty += fh)
        for (double tx = x0; tx < gfx_width(); tx += fw)
            img_draw_region(*image, frame, src, tx, ty, 0.0, 0.0, 1.0, 1.0, 0.0);
}

// Hands out a copy, so changes to it stay invisible until img_unlock_pixels copies them back. The
// picture keeps a reference to the pixmap until then.
TPixmapRef img_lock_pixels(const TImageRef& image, int frame, bool read, bool write) {
    (void)read;   // the copy is always filled: cheap, and a write-only lock then keeps the rest
    if (!frame_ok(image, frame)) return nullptr;
    auto pm = std::make_shared<TPixmap>();
    pm->width = image->width;
    pm->height = image->height;
    pm->format = 5;
    pm->pitch = image->width * 4;
    pm->pixels.resize((size_t)pm->pitch * pm->height);
    std::memcpy(pm->pixels.data(), image->frames[frame].data(), pm->pixels.size());
    // Sized on the first lock; later calls keep the size, so locks on other frames survive.
    image->locks.resize(image->frames.size());
    // A second lock of the same frame replaces the first, and what was written to the earlier
    // pixmap is then not copied back.
    image->locks[frame] = {pm, write};
    return pm;
}

void img_put_pixel(const TPixmapRef& pixmap, int x, int y, uint32_t argb) {
    if (!pixmap || x < 0 || y < 0 || x >= pixmap->width || y >= pixmap->height) return;
    size_t at = (size_t)y * pixmap->pitch;
    if (pixmap->format == 5) {
        at += (size_t)x * 4;
        // Checked against the real buffer as well, since the fields of a pixmap are public and
        // need not agree with its size. memcpy avoids any demand on alignment, which an arbitrary
        // pitch may not meet.
        if (at + 4 <= pixmap->pixels.size()) std::memcpy(&pixmap->pixels[at], &argb, 4);
    } else if (pixmap->format == 4) {
        at += (size_t)x * 3;
        if (at + 3 > pixmap->pixels.size()) return;
        // Bytes are stored in R, G, B order, and alpha is dropped.
        pixmap->pixels[at] = (uint8_t)(argb >> 16);
        pixmap->pixels[at + 1] = (uint8_t)(argb >> 8);
        pixmap->pixels[at + 2] = (uint8_t)argb;
    }
}

uint32_t img_get_pixel(const TPixmapRef& pixmap, int x, int y) {
    // Outside the pixmap the answer is 0, the same as a transparent black pixel, so a caller who
    // must tell them apart has to check the range itself.
    if (!pixmap || x < 0 || y < 0 || x >= pixmap->width || y >= pixmap->height) return 0;
    size_t at = (size_t)y * pixmap->pitch;
    if (pixmap->format == 5) {
        at += (size_t)x * 4;
        uint32_t v = 0;
        if (at + 4 <= pixmap->pixels.size()) std::memcpy(&v, &pixmap->pixels[at], 4);
        return v;
    }
    if (pixmap->format == 4) {
        at += (size_t)x * 3;
        if (at + 3 > pixmap->pixels.size()) return 0;
        // A 24-bit pixel reads as opaque, which lets img_load treat both formats alike.
        return pack_argb(pixmap->pixels[at], pixmap->pixels[at + 1], pixmap->pixels[at + 2], 255);
    }
    return 0;
}

void img_unlock_pixels(const TImageRef& image, int frame) {
    if (!frame_ok(image, frame) || frame >= (int)image->locks.size()) return;
    auto lock = std::move(image->locks[frame]);
    image->locks[frame] = {};
    if (!lock.pixmap || !lock.write) return;
    auto& f = image->frames[frame];
    if (lock.pixmap->pixels.size() != f.size() * 4) return;
    std::memcpy(f.data(), lock.pixmap->pixels.data(), lock.pixmap->pixels.size());
    if (frame < (int)image->textures.size()) image->textures[frame].dirty = true;
    sprite_cache_forget_frame(image->id, frame);
}

TPixmapRef img_new_pixmap(int w, int h, int format, int align) {
    int bpp = format == 4 ? 3 : format == 5 ? 4 : 0;
    if (bpp == 0 || w <= 0 || h <= 0 || w > (int)max_side || h > (int)max_side) return nullptr;
    if (align < 1) align = 1;
    auto pm = std::make_shared<TPixmap>();
    pm->width = w;
    pm->height = h;
    pm->format = format;
    // Rounds the row size up to a multiple of align: 5 pixels of 3 bytes are 15, and with align 4
    // that becomes 18 / 4 * 4 = 16.
    pm->pitch = (w * bpp + align - 1) / align * align;
    // Zeroed, padding included: black in format 4, transparent black in format 5.
    pm->pixels.assign((size_t)pm->pitch * h, 0);
    return pm;
}
