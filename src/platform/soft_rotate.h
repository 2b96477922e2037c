#pragma once
// Rotated draws for SDL's software renderer, inside the platform layer only.
#include <cstdint>
#include <vector>

#include "platform/draw_internal.h"

// A pixel with colour (r, g, b) and alpha a applied, channel by channel, as SDL's tinted copy does.
uint32_t tint_pixel(uint32_t p, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// True when the open display draws through SDL's software renderer.
bool soft_renderer_in_use();
// Draws the rectangle `src` of a frame's pixels (image_w x image_h, 0xAARRGGBB) turned by `degrees`
// as img_draw_region places it, sampled nearest or linear, in the blend `s`. False (nothing drawn)
// where it does not apply: a GPU renderer, or a solid blend.
// The screen pixels [left, right) x [top, bottom) that the turned rectangle `src` can touch, drawn as
// soft_draw_rotated places it, unclipped; false when it lies far outside any screen.
bool soft_turned_bounds(const SDL_Rect& src, double x, double y, double hx, double hy, double scale_x,
                        double scale_y, double degrees, int& left, int& top, int& right, int& bottom);
// Samples the turned rectangle into `out`: bw x bh pixels standing for the screen area from (left, top),
// rows `pitch` bytes apart, texels of the blend's kind, with its colour and alpha applied when `tint`.
// Pixels the picture does not cover are 0.
void soft_sample_turned(const uint32_t* frame_px, int image_w, bool linear, const SDL_Rect& src,
                        const BlendSetup& s, bool tint, double x, double y, double hx, double hy, double scale_x,
                        double scale_y, double degrees, int left, int top, int bw, int bh, uint32_t* out,
                        int pitch);
// Whether a draw in the blend `s` puts its colour and alpha into the pixels it copies (an alpha blend
// that is tinted or faded), so that SDL copies them with its fast untinted blitter.
bool soft_tint_in_pixels(const BlendSetup& s);
// A streaming texture of at least w x h for one draw, taken in turn from a pool; null without the
// software renderer.
SDL_Texture* soft_scratch_texture(int w, int h);
// Copies the top-left bw x bh of a scratch texture to (left, top) in the blend `s`, its colour and alpha
// as SDL's modulation unless they are in the pixels already (`tinted`).
void soft_copy_scratch(SDL_Texture* t, const BlendSetup& s, bool tinted, int left, int top, int bw, int bh);
// Copies w x h pixels (rows `stride` pixels apart) with their top-left at (left, top), clipped to the
// screen, in the blend `s`: an alpha blend's colour and alpha go into the pixels on the way.
void soft_copy_pixels(const uint32_t* px, int w, int h, int stride, int left, int top, const BlendSetup& s);
bool soft_draw_rotated(const std::vector<uint32_t>& px, int image_w, int image_h, bool linear, const SDL_Rect& src,
                       const BlendSetup& s, double x, double y, double hx, double hy, double scale_x,
                       double scale_y, double degrees);
