#pragma once
// Shared inside the platform layer only: the drawing state, the renderer and the picture internals
// that gfx, image and font drawing have in common.
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/image.h"

// The drawing state of gfx.h, owned by gfx.cpp. Values are kept as the game set them; draws clamp.
struct GfxState {
    int r = 255, g = 255, b = 255;
    double alpha = 1.0;
    int blend = 1;
    double rotation = 0.0;
    double scale_x = 1.0, scale_y = 1.0;
    int clear_r = 0, clear_g = 0, clear_b = 0;
    int mask_r = 0, mask_g = 0, mask_b = 0;
};
extern GfxState gfx_state;

SDL_Renderer* gfx_renderer();          // null without a display
// Counts display opens and closes; textures made for another number belong to a renderer that is gone.
int gfx_generation();

// Which texture copy of a picture a blend mode draws from.
enum class TexKind { normal, hard_alpha, premultiplied };

// How a draw in the current state is made; `visible` is false when it draws nothing (alpha < 0).
struct BlendSetup {
    bool visible = false;
    TexKind kind = TexKind::normal;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
};
BlendSetup gfx_blend_setup();

// A picture: frames of equal size held as CPU pixels (0xAARRGGBB), so it lives without a display;
// textures are made when drawn on an open display and remade after a new one.
struct TImage {
    uint64_t id = 0;                   // never reused: names the picture's ready-drawn sprites
    int width = 0, height = 0;         // one frame
    int flags = 0;
    double handle_x = 0.0, handle_y = 0.0;
    std::vector<std::vector<uint32_t>> frames;

    struct FrameTextures {
        SDL_Texture* tex[3] = {nullptr, nullptr, nullptr};   // by TexKind
        bool dirty = true;
        bool binary_alpha = false;    // every alpha 0 or 255: the mask copy is the texture itself
        // Software renderer only: copies with a colour and alpha already applied (key 0xRRGGBBAA),
        // which SDL copies with its fast blitter instead of the generic tinted one.
        struct Tinted {
            uint32_t key;
            SDL_Texture* tex;
        };
        std::vector<Tinted> tinted;
        std::vector<std::pair<uint32_t, int>> tint_uses;   // colours asked for, not yet copied
    };
    std::vector<FrameTextures> textures;
    int texture_generation = -1;
    struct Lock {
        TPixmapRef pixmap;
        bool write = false;
    };
    std::vector<Lock> locks;           // per frame, while locked
    long long tracked_bytes = 0;

    TImage() = default;
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;
    ~TImage();
};

// A picture from frames of CPU pixels (tracked in the managed-byte figure).
TImageRef img_make(int w, int h, std::vector<std::vector<uint32_t>> frames, int flags);
// The texture of a frame for the given kind, made or refreshed on demand; null without a display.
SDL_Texture* img_texture(TImage& image, int frame, TexKind kind);
// Draws the rectangle (sx, sy, sw, sh) of a frame so that its pixel at offset q from the rectangle's
// top-left lands at (x, y) + R(rot) * S(scale) * (q - (hx, hy)), in the current colour and blend.
void img_draw_region(TImage& image, int frame, const SDL_Rect& src, double x, double y, double hx,
                     double hy, double scale_x, double scale_y, double rotation);

// Rounds a real edge to the pixel grid so that adjacent shapes neither overlap nor leave a gap.
inline int gfx_pixel_edge(double v) { return (int)SDL_floor(v + 0.5); }
