// The display, the drawing state, rectangles, the back buffer and the present, on SDL's 2D renderer.
// Every draw goes into a render-target texture of the display's size (the back buffer); the present
// copies it to the window, so the back buffer still holds the frame after it was shown.
#include "platform/gfx.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/display_internal.h"
#include "platform/draw_internal.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/sprite_cache.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "platform/testmode.h"

GfxState gfx_state;

struct TGraphics {
    int width = 0;
    int height = 0;
};

namespace {

TGfxDriver our_driver{"SDL 2D renderer"};
TGfxDriver* current_driver = &our_driver;

struct Display {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* back = nullptr;         // the back buffer
    SDL_Texture* blit = nullptr;         // reused for gfx_blit_pixmap
    int blit_w = 0, blit_h = 0, blit_format = 0;
    int width = 0, height = 0, depth = 0, hz = 0;
    int vsync = -1;                      // as last set on the renderer, -1 unknown
};
Display display;
bool headless = false;
int generation = 0;
double next_tick_ms = 0.0;              // when the next paced present is due

Uint8 clamp_byte(int v) { return (Uint8)std::clamp(v, 0, 255); }

// Where the back buffer lands in an area of the given size: as large as fits, aspect kept, centred.
SDL_Rect letterbox(int area_w, int area_h) {
    SDL_Rect r{0, 0, area_w, area_h};
    if (display.width <= 0 || display.height <= 0 || area_w <= 0 || area_h <= 0) return r;
    double scale = std::min((double)area_w / display.width, (double)area_h / display.height);
    r.w = (int)std::lround(display.width * scale);
    r.h = (int)std::lround(display.height * scale);
    r.x = (area_w - r.w) / 2;
    r.y = (area_h - r.h) / 2;
    return r;
}

void reset_drawing_state() {
    gfx_state = GfxState{};
    font_select(nullptr);
}

void destroy_display() {
    // Destroying the renderer takes every texture made on it along. The target goes back to the
    // window first: the software renderer leaks its blit bookkeeping otherwise.
    if (display.renderer) {
        SDL_SetRenderTarget(display.renderer, nullptr);
        SDL_DestroyRenderer(display.renderer);
    }
    if (display.window) SDL_DestroyWindow(display.window);
    display = Display{};
    ++generation;
}

// Reads a rectangle of the back buffer (already clipped to it) as 24-bit RGB rows into `dst`.
bool read_back(const SDL_Rect& rect, uint8_t* dst, int pitch) {
    return SDL_RenderReadPixels(display.renderer, &rect, SDL_PIXELFORMAT_RGB24, dst, pitch) == 0;
}

void pace_to_refresh_rate() {
    double period = 1000.0 / (display.hz > 0 ? display.hz : 60);
    if (testmode_virtual_clock()) {
        testmode_advance_clock(period);
        return;
    }
    double now = sys_time_ms();
    next_tick_ms += period;
    // Late (or the clock jumped): present at once and count the ticks from here.
    if (next_tick_ms < now || next_tick_ms > now + period) next_tick_ms = now;
    int wait = (int)(next_tick_ms - now);
    if (wait > 0) sys_sleep_ms(wait);
}

// Starts SDL's video. With no display to be found SDL falls back on drivers that show nothing
// ("offscreen", "dummy"): a game waiting unseen for a player who cannot see it. Those are only
// taken when they are asked for by name (SDL_VIDEODRIVER), as the tests do.
bool start_video() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "display: no video (%s)\n", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (unseen && !(asked && SDL_strcasestr(asked, driver))) {
        static bool told = false;   // once, however many display sizes are tried
        if (!told)
            std::fprintf(stderr, "display: no display found (SDL offers only its invisible \"%s\" driver; "
                                 "set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=%s to run unseen)\n",
                         driver, driver);
        told = true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

}  // namespace

SDL_Renderer* gfx_renderer() { return display.renderer; }
int gfx_generation() { return generation; }
SDL_Window* gfx_sdl_window() { return display.window; }

void gfx_map_window_point(int& x, int& y) {
    if (!display.window) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(display.window, &ww, &wh);
    SDL_Rect r = letterbox(ww, wh);
    if (r.w <= 0 || r.h <= 0) return;
    x = (int)std::floor((x - r.x) * (double)display.width / r.w);
    y = (int)std::floor((y - r.y) * (double)display.height / r.h);
}

BlendSetup gfx_blend_setup() {
    BlendSetup s;
    if (!(gfx_state.alpha >= 0.0)) return s;   // below 0 (or not a number): nothing is drawn
    Uint8 a = (Uint8)std::lround(std::min(gfx_state.alpha, 1.0) * 255.0);
    s.visible = true;
    s.r = clamp_byte(gfx_state.r);
    s.g = clamp_byte(gfx_state.g);
    s.b = clamp_byte(gfx_state.b);
    switch (gfx_state.blend) {
    case 1:   // mask: texels of alpha >= 128 fully, the rest not at all; global alpha ignored
        s.kind = TexKind::hard_alpha;
        s.mode = SDL_BLENDMODE_BLEND;
        break;
    case 2:   // solid: opaque, whatever the texel and global alpha
        s.mode = SDL_BLENDMODE_NONE;
        break;
    case 3:
        s.mode = SDL_BLENDMODE_BLEND;
        s.a = a;
        break;
    case 4:
        s.mode = SDL_BLENDMODE_ADD;
        s.a = a;
        break;
    default:  // 5 multiply: dst * src, faded toward dst by the alpha (the texture is premultiplied)
        s.kind = TexKind::premultiplied;
        s.mode = SDL_BLENDMODE_MUL;
        s.r = (Uint8)std::lround(s.r * a / 255.0);
        s.g = (Uint8)std::lround(s.g * a / 255.0);
        s.b = (Uint8)std::lround(s.b * a / 255.0);
        s.a = a;
        break;
    }
    return s;
}

TGfxDriver* gfx_dx7_driver() { return &our_driver; }

// Flag 2 asks for a back buffer; every display of ours has one.
void gfx_select_driver(TGfxDriver* driver, int flags) {
    (void)flags;
    if (driver) current_driver = driver;
}

TGfxDriver* gfx_current_driver() { return current_driver; }
bool gfx_driver_is_dx7(const TGfxDriver* driver) { (void)driver; return false; }
// Every draw of the renderer is finished when the present returns; nothing to wait for.
int gfx_lock_backbuffer(int read_only) { (void)read_only; return 0; }
void gfx_unlock_backbuffer() {}

namespace {

// What every display that opened (with a window or headless) starts with.
TGraphicsRef opened(int width, int height, int depth, int hz) {
    display.width = width;
    display.height = height;
    display.depth = depth != 0 ? 32 : 0;
    display.hz = hz > 0 ? hz : 60;
    ++generation;
    reset_drawing_state();
    next_tick_ms = sys_time_ms();
    auto g = std::make_shared<TGraphics>();
    g->width = width;
    g->height = height;
    return g;
}

}  // namespace

TGraphicsRef gfx_open(int width, int height, int depth, int hz, int flags) {
    (void)flags;
    destroy_display();
    if (width <= 0 || height <= 0) return nullptr;
    if (testmode_display_fails(width, height, depth)) {
        std::fprintf(stderr, "display %dx%d depth %d: could not be opened\n", width, height, depth);
        return nullptr;
    }
    if (headless) return opened(width, height, depth, hz);
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !start_video()) return nullptr;
    Uint32 window_flags = depth != 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    display.window = SDL_CreateWindow(str_latin1_to_utf8(sys_app_title()).c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, width, height, window_flags);
    if (display.window) {
        gfx_apply_window_icon(display.window);
        display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_TARGETTEXTURE);
        if (!display.renderer)
            display.renderer = SDL_CreateRenderer(display.window, -1,
                                                  SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (display.renderer)
        display.back = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, width, height);
    if (!display.back || SDL_SetRenderTarget(display.renderer, display.back) != 0) {
        std::fprintf(stderr, "display %dx%d depth %d: could not be opened (%s)\n", width, height,
                     depth, SDL_GetError());
        destroy_display();
        return nullptr;
    }
    SDL_SetTextureScaleMode(display.back, SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(display.renderer, 0, 0, 0, 255);
    SDL_RenderClear(display.renderer);
    return opened(width, height, depth, hz);
}

void gfx_close() { destroy_display(); }

void gfx_set_headless(bool on) { headless = on; }
bool gfx_headless() { return headless; }

int gfx_width() { return display.width; }
int gfx_height() { return display.height; }
int gfx_depth() { return display.depth; }
int gfx_refresh_hz() { return display.hz; }

void gfx_flip(int mode) {
    if (mode < 0) pace_to_refresh_rate();
    if (display.renderer) {
        int want_vsync = mode == 1 ? 1 : 0;
        if (display.vsync != want_vsync) {
            SDL_RenderSetVSync(display.renderer, want_vsync);
            display.vsync = want_vsync;
        }
        SDL_Renderer* r = display.renderer;
        SDL_SetRenderTarget(r, nullptr);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_Rect dst = letterbox(ow, oh);
        SDL_SetTextureBlendMode(display.back, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(display.back, 255, 255, 255);
        SDL_SetTextureAlphaMod(display.back, 255);
        SDL_RenderCopy(r, display.back, nullptr, &dst);
        SDL_RenderPresent(r);
        SDL_SetRenderTarget(r, display.back);
    }
    sprite_cache_end_frame();
    inp_pump_events();
    testmode_on_present();
    inp_end_frame();
    sys_act_on_termination();
}

void gfx_clear() {
    if (!display.renderer) return;
    SDL_SetRenderDrawColor(display.renderer, clamp_byte(gfx_state.clear_r),
                           clamp_byte(gfx_state.clear_g), clamp_byte(gfx_state.clear_b), 255);
    SDL_RenderClear(display.renderer);
}

void gfx_set_clear_color(int r, int g, int b) {
    gfx_state.clear_r = r;
    gfx_state.clear_g = g;
    gfx_state.clear_b = b;
}

void gfx_set_mask_color(int r, int g, int b) {
    gfx_state.mask_r = r;
    gfx_state.mask_g = g;
    gfx_state.mask_b = b;
}

void gfx_set_color(int r, int g, int b) {
    gfx_state.r = r;
    gfx_state.g = g;
    gfx_state.b = b;
}

void gfx_get_color(int& r, int& g, int& b) {
    r = gfx_state.r;
    g = gfx_state.g;
    b = gfx_state.b;
}

void gfx_set_alpha(double a) { gfx_state.alpha = a; }
double gfx_get_alpha() { return gfx_state.alpha; }

// Modes outside 1..5 are ignored: the blend in force stays.
void gfx_set_blend(int mode) {
    if (mode >= 1 && mode <= 5) gfx_state.blend = mode;
}
int gfx_get_blend() { return gfx_state.blend; }
void gfx_set_rotation(double degrees) { gfx_state.rotation = degrees; }
double gfx_get_rotation() { return gfx_state.rotation; }

void gfx_set_scale(double sx, double sy) {
    gfx_state.scale_x = sx;
    gfx_state.scale_y = sy;
}

void gfx_get_scale(double& sx, double& sy) {
    sx = gfx_state.scale_x;
    sy = gfx_state.scale_y;
}

void gfx_fill_rect(double x, double y, double w, double h) {
    if (!display.renderer || !(w > 0) || !(h > 0)) return;
    BlendSetup s = gfx_blend_setup();
    if (!s.visible) return;
    SDL_Rect rect{gfx_pixel_edge(x), gfx_pixel_edge(y), 0, 0};
    rect.w = gfx_pixel_edge(x + w) - rect.x;
    rect.h = gfx_pixel_edge(y + h) - rect.y;
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_SetRenderDrawBlendMode(display.renderer, s.mode);
    SDL_SetRenderDrawColor(display.renderer, s.r, s.g, s.b, s.a);
    SDL_RenderFillRect(display.renderer, &rect);
}

TPixmapRef gfx_grab_screen(int x, int y, int w, int h) {
    if (!display.renderer || w <= 0 || h <= 0) return nullptr;
    auto pm = img_new_pixmap(w, h, 4, 4);
    if (!pm) return nullptr;
    // Parts of the rectangle off the back buffer stay black.
    SDL_Rect want{x, y, w, h}, screen{0, 0, display.width, display.height}, part;
    if (SDL_IntersectRect(&want, &screen, &part)) {
        uint8_t* dst = pm->pixels.data() + (size_t)(part.y - y) * pm->pitch + (size_t)(part.x - x) * 3;
        if (!read_back(part, dst, pm->pitch))
            std::fprintf(stderr, "grab screen: %s\n", SDL_GetError());
    }
    return pm;
}

void gfx_blit_pixmap(const TPixmapRef& pixmap, int x, int y) {
    if (!display.renderer || !pixmap || pixmap->width <= 0 || pixmap->height <= 0) return;
    Uint32 format;
    if (pixmap->format == 4) format = SDL_PIXELFORMAT_RGB24;
    else if (pixmap->format == 5) format = SDL_PIXELFORMAT_ARGB8888;
    else return;
    int bpp = pixmap->format == 4 ? 3 : 4;
    if (pixmap->pitch < pixmap->width * bpp ||
        pixmap->pixels.size() < (size_t)pixmap->pitch * pixmap->height)
        return;
    if (!display.blit || display.blit_w != pixmap->width || display.blit_h != pixmap->height ||
        display.blit_format != pixmap->format) {
        if (display.blit) SDL_DestroyTexture(display.blit);
        display.blit = SDL_CreateTexture(display.renderer, format, SDL_TEXTUREACCESS_STREAMING,
                                         pixmap->width, pixmap->height);
        display.blit_w = pixmap->width;
        display.blit_h = pixmap->height;
        display.blit_format = pixmap->format;
        if (!display.blit) return;
    }
    SDL_UpdateTexture(display.blit, nullptr, pixmap->pixels.data(), pixmap->pitch);
    SDL_SetTextureBlendMode(display.blit, SDL_BLENDMODE_NONE);
    SDL_Rect dst{x, y, pixmap->width, pixmap->height};
    SDL_RenderCopy(display.renderer, display.blit, nullptr, &dst);
}

bool gfx_save_backbuffer_png(const std::string& path) {
    if (!display.renderer) return false;
    int pitch = display.width * 3;
    std::vector<uint8_t> rgb((size_t)pitch * display.height);
    SDL_Rect all{0, 0, display.width, display.height};
    if (!read_back(all, rgb.data(), pitch)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)display.width;
    image.height = (png_uint_32)display.height;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), pitch, nullptr)) {
        std::fprintf(stderr, "%s: could not be written (%s)\n", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}
