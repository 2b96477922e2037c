#pragma once
// The display and the 2D drawing state. Every draw lands in a back buffer of the display's size that
// keeps its contents after a present; the present copies it to the window.
// Drawing state (global, persistent; a new display resets it to mask blend, white colour, black mask
// colour, built-in font, alpha 1, scale 1, rotation 0, black clear colour):
//   colour (stored as given, clamped to 0..255 when drawing), alpha (clamped to 0..1 when drawing;
//   below 0 draws nothing), blend 1 mask, 2 solid, 3 alpha, 4 additive, 5 multiply, rotation in
//   degrees and scale about the handle point, clear colour, mask colour, current font.
#include <memory>
#include <string>

#include "platform/image.h"

struct TGraphics;                       // the open display; null when an open failed
using TGraphicsRef = std::shared_ptr<TGraphics>;

struct TGfxDriver {                     // a renderer the game may select
    const char* name;
};

TGfxDriver* gfx_dx7_driver();           // the renderer the game selects at start-up (ours)
void gfx_select_driver(TGfxDriver* driver, int flags);
TGfxDriver* gfx_current_driver();
// Whether a renderer is the DirectX 7 one whose back buffer the main loop waits for; ours is not.
bool gfx_driver_is_dx7(const TGfxDriver* driver);
// Read-only access to the back buffer, waiting until every queued draw is done; 0 on success.
int gfx_lock_backbuffer(int read_only);
void gfx_unlock_backbuffer();

// depth 0: a window; 32: full screen (the desktop's mode, the display size kept as logical size).
// In the headless mode (platform_init_headless) the display has its size but no window and no
// renderer: every draw does nothing, grabs give null, a present only paces and runs the test mode.
TGraphicsRef gfx_open(int width, int height, int depth, int hz, int flags);
// The icon the desktop shows for the window: frame 0 of the picture, for the open window and every
// window opened later. False (and nothing changes) for a null picture or one SDL cannot take.
bool gfx_set_window_icon(const TImageRef& image);
void gfx_set_headless(bool headless);
bool gfx_headless();
void gfx_close();
int gfx_width();                        // 0 when no display is open
int gfx_height();
int gfx_depth();                        // 0 for a window
int gfx_refresh_hz();
// -1: paced to the refresh rate by sleeping, 0: at once, 1: vertical sync.
void gfx_flip(int mode);
void gfx_clear();                       // fills with the clear colour; colour, alpha and blend ignored

void gfx_set_clear_color(int r, int g, int b);
void gfx_set_mask_color(int r, int g, int b);
void gfx_set_color(int r, int g, int b);
void gfx_get_color(int& r, int& g, int& b);
void gfx_set_alpha(double a);
double gfx_get_alpha();
void gfx_set_blend(int mode);
int gfx_get_blend();
void gfx_set_rotation(double degrees);
double gfx_get_rotation();
void gfx_set_scale(double sx, double sy);
void gfx_get_scale(double& sx, double& sy);

// A filled rectangle in the current colour, alpha and blend; scale and rotation do not apply.
// A negative width or height draws nothing.
void gfx_fill_rect(double x, double y, double w, double h);
// A copy of the back buffer (24-bit RGB pixmap); null without a display.
TPixmapRef gfx_grab_screen(int x, int y, int w, int h);
// Copies the pixmap unchanged into the back buffer; no drawing state applies.
void gfx_blit_pixmap(const TPixmapRef& pixmap, int x, int y);

// Not a game operation: writes the back buffer as a PNG (used by the deterministic test mode).
bool gfx_save_backbuffer_png(const std::string& path);
