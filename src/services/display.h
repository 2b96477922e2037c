#pragma once
// The display the layout is computed for: its size, the layout (640 x 480 or 800 x 600), its
// centre, and the frozen backdrop that the pause screen and the screen fade grab. Only these
// operations change them.
#include <string>

#include "platform/image.h"

extern int screen_width;        // 640, or 800 when the 640x480 window cannot be opened
extern int screen_height;       // 480, or 600
extern int big_screen_mode;     // 0 for the 640x480 layout, 800 for the 800x600 layout
extern int screen_center_x;     // half the opened display's size
extern int screen_center_y;
extern TPixmapRef screen_pixmap;     // frozen backdrop of the display's size (24-bit RGB)
extern const std::string version_string;

// Opens the display: 640x480 windowed, else 800x600 windowed, else 800x600 full screen, logging
// each fallback and then the display. Returns false when not even full screen could be opened.
bool open_display();
// After the display opened: its centre, and a frozen backdrop of its size (logged).
void measure_display();
// The layout of a display opened anew: 0 (640 x 480) or 800 (800 x 600), with its size and centre.
void use_display_layout(int mode, int width, int height);
// The display's lines in the log: "Start graphics : " + `full_screen`, the size, depth and rate.
void log_display(int full_screen);
// The back buffer as it stands becomes the frozen backdrop.
void grab_screen_pixmap();
// Drops the frozen backdrop (the quit sequence).
void release_screen_pixmap();
