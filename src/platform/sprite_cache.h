#pragma once
// Ready-drawn sprites for SDL's software renderer, inside the platform layer only. A turned or scaled
// picture is sampled once per step of angle (1/256 of a turn) and scale (2^(1/32), about 2 %) into
// CPU pixels; later draws of the same step copy those pixels, the draw's colour and alpha applied on
// the way, which costs a fraction of sampling it again. The entries together stay under a byte
// bound, the least recently drawn going first, and no frame makes more than a few new ones: draws
// beyond that go the direct way (soft_draw_rotated). Everything here depends only on the order of
// the draws and presents, never on a clock, so the test mode's captures repeat exactly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw_internal.h"

constexpr size_t sprite_cache_max_bytes = size_t(24) << 20;
constexpr int sprite_cache_fills_per_frame = 8;
// Of which entries made but not copied since: the rest of the bytes are for entries in use.
constexpr size_t sprite_cache_max_unused_bytes = size_t(4) << 20;
// Steps made ahead between two frames (sprite_cache_prepare).
constexpr int sprite_cache_prepares_per_frame = 16;
// Larger turned pictures (a screen backdrop) are always drawn directly.
constexpr int sprite_cache_max_pixels = 256 * 256;

struct SpriteCacheStats {
    long long hits = 0;        // draws copied from an entry
    long long fills = 0;       // entries made (each also draws)
    long long direct = 0;      // draws that could have had an entry but went the direct way
    long long evictions = 0;
    size_t bytes = 0, peak_bytes = 0;
    size_t entries = 0;
};

// Draws as soft_draw_rotated would, through an entry; false when the caller must draw directly: no
// software renderer, a solid blend, a picture too large, or this frame's new entries used up.
// `image_id` and `frame` name the pixels `px` (a frame of image_w x image_h).
bool sprite_cache_draw(uint64_t image_id, int frame, const std::vector<uint32_t>& px, int image_w, int image_h,
                       bool linear, const SDL_Rect& src, const BlendSetup& s, double x, double y, double hx,
                       double hy, double scale_x, double scale_y, double degrees);
// Makes the turned steps of a frame (the whole frame, its handle point in the middle, as particles
// draw it) at one scale ahead of their draws, a few between frames; steps pushed out later are made
// again the same way. For pictures that are drawn turning at a steady scale.
void sprite_cache_prepare(const TImageRef& image, int frame, double scale_x, double scale_y);
// The entries of a picture (every frame, or one frame) whose pixels changed or that is gone.
void sprite_cache_forget(uint64_t image_id);
void sprite_cache_forget_frame(uint64_t image_id, int frame);
// Called at every present: a new frame's budget of new entries.
void sprite_cache_end_frame();
// Off: every draw goes the direct way (the entries are dropped). On by default.
void sprite_cache_set_enabled(bool on);
void sprite_cache_clear();
SpriteCacheStats sprite_cache_stats();
