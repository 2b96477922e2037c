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
bool soft_draw_rotated(const std::vector<uint32_t>& px, int image_w, int image_h, bool linear, const SDL_Rect& src,
                       const BlendSetup& s, double x, double y, double hx, double hy, double scale_x,
                       double scale_y, double degrees);
