#pragma once
// Pictures (frames cut from a PNG strip, a handle point, flags) and pixel buffers.
// Flags, summed: 1 masked (a picture without alpha turns the mask colour transparent), 2 filtered
// (linear scaling), 4 mip-mapped (may be ignored), 8 dynamic (pixels may be locked); -1 = masked +
// filtered. Pictures may be loaded before a display exists and survive a display change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TImage;                          // opaque; held by shared reference
using TImageRef = std::shared_ptr<TImage>;

// A pixel buffer. Format 4 is 24-bit R, G, B; format 5 is 32-bit A, R, G, B packed as uint32
// (what img_lock_pixels gives). Rows are `pitch` bytes apart.
struct TPixmap {
    int width = 0;
    int height = 0;
    int format = 4;
    int pitch = 0;
    std::vector<uint8_t> pixels;
};
using TPixmapRef = std::shared_ptr<TPixmap>;

TImageRef img_load(const std::string& path, int flags);            // one frame, the whole picture
TImageRef img_load(const TPixmapRef& pixmap, int flags);
// Cells of cell_w x cell_h, left to right then top to bottom, frames = cells first .. first+count-1.
// Null when the file is missing, not a PNG, or holds fewer cells than asked.
TImageRef img_load_strip(const std::string& path, int cell_w, int cell_h, int first, int count, int flags);
// A blank picture: every pixel (0, 0, 0) with alpha 0.
TImageRef img_create(int w, int h, int frames, int flags);
void img_center_handle(const TImageRef& image);
void img_set_handle(const TImageRef& image, double x, double y);
int img_width(const TImageRef& image);                               // frame width; 0 for null
int img_height(const TImageRef& image);
int img_frame_count(const TImageRef& image);

// Draw so that the frame's handle point lands on (x, y): a frame pixel at offset q from the frame's
// top-left lands at (x, y) + R(rotation) * S(sx, sy) * (q - handle). Null pictures and frames past
// the picture's count draw nothing.
void img_draw(const TImageRef& image, double x, double y, int frame);
// The frame stretched to w x h with its top-left corner at (x, y); scale and rotation do not apply.
void img_draw_stretched(const TImageRef& image, double x, double y, double w, double h, int frame);
// Covers the screen with copies of the frame, one copy's handle point at (x, y); scale 1, no rotation.
void img_tile(const TImageRef& image, double x, double y, int frame);

// Starts decoding these PNG files on worker threads; a later img_load or img_load_strip of one of
// them (once each) takes its decoding, waiting for it if need be, and is otherwise the same, its
// log lines included. Start-up's pictures come in this way while the sounds decode.
void img_decode_ahead(const std::vector<std::string>& paths);

// A hint that the frame will be drawn turning at every angle at this scale, its handle in the middle
// (as particles spin): where turned draws are sampled on the CPU, their pixels are made ahead, a few
// between frames. Changes nothing that is drawn.
void img_prepare_turned(const TImageRef& image, int frame, double scale_x, double scale_y);

// Pixels of one frame, as a format-5 pixmap; put pixels, then unlock to upload them.
TPixmapRef img_lock_pixels(const TImageRef& image, int frame, bool read, bool write);
void img_put_pixel(const TPixmapRef& pixmap, int x, int y, uint32_t argb);
uint32_t img_get_pixel(const TPixmapRef& pixmap, int x, int y);
void img_unlock_pixels(const TImageRef& image, int frame);

TPixmapRef img_new_pixmap(int w, int h, int format, int align);    // null when it cannot be made
