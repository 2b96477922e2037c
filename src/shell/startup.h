#pragma once
// Start-up: main_program (declared in platform/sys.h) brings the game up in a fixed order and then
// enters the main loop. Later steps rely on it: the log opens before anything is logged, the
// sound channels exist before the first sound, the display before the first picture is drawn.
#include <string>

#include "platform/image.h"

extern int screen_width;        // 640, or 800 when the 640x480 window cannot be opened
extern int screen_height;       // 480, or 600
extern int big_screen_mode;     // 0 for the 640x480 layout, 800 for the 800x600 layout
extern int screen_center_x;     // half the opened display's size
extern int screen_center_y;
extern TPixmapRef screen_pixmap;     // frozen backdrop of the display's size (24-bit RGB)
extern const std::string version_string;

// Every object that lives for the whole run and comes before the display, in start-up's order: the
// text tables, object lists, direction tables and goal records, the sound channels, the mini-map
// picture, the start-up sounds (the title song starts here) and the effect templates. Tools that
// run the game's rules call it too.
void create_run_objects();

// Opens the display: 640x480 windowed, else 800x600 windowed, else 800x600 full screen, logging
// each fallback and then the display. Returns false when not even full screen could be opened.
bool open_display();
