/*
 * Opens the display by trying ever more modest demands, and holds the layout values that go with
 * the attempt that was made. The opening has to come first, because measuring reads the real size
 * back from the platform to set the centre and create the backdrop. A later change of layout
 * replaces mode, size and centre together, but leaves the backdrop as it was until the next grab.
 */
#include "services/display.h"

#include "platform/gfx.h"
#include "platform/str.h"
#include "services/log.h"

int screen_width = 640;
int screen_height = 480;
int big_screen_mode = 0;
int screen_center_x = 0;
int screen_center_y = 0;
TPixmapRef screen_pixmap;
// The credit line names who made the game and where to find it.
const std::string version_string = "1.05 - by the Quillimo developers - https://quillimo.example.org";

void log_display(int full_screen) {
    write_log("Start graphics : " + str_from_int(full_screen));
    write_log("Graphics width : " + str_from_int(gfx_width()));
    write_log("Graphics height: " + str_from_int(gfx_height()));
    write_log("Graphics depth : " + str_from_int(gfx_depth()));
    write_log("Graphics hertz : " + str_from_int(gfx_refresh_hz()));
    write_log("---------------------------------");
}

bool open_display() {
    // The window's icon is the desktop entry's picture; without it the desktop shows a generic
    // one, which is no reason to stop.
    if (!gfx_set_window_icon(img_load("gfx/icon.png", 0)))
        write_log("Window icon: gfx/icon.png could not be loaded");
    bool tried_full_screen = false;
    TGraphicsRef display = gfx_open(640, 480, 0, 60, 0);
    if (!display) {
        big_screen_mode = 800;
        display = gfx_open(800, 600, 0, 60, 0);
        // Written after the second attempt whatever its outcome; only the next log line tells
        // whether that window failed too.
        write_log("Window 640x480 failed -> open in 800x600");
        screen_width = 800;
        screen_height = 600;
    }
    if (!display) {
        write_log("Failed 800x600 -> try FULL SCREEN 800x600");
        display = gfx_open(800, 600, 32, 60, 0);
        // Records that full screen was tried, not that it opened, so the log shows 1 even when the
        // last attempt fails.
        tried_full_screen = true;
    }
    log_display(tried_full_screen ? 1 : 0);
    return display != nullptr;
}

void measure_display() {
    screen_center_x = gfx_width() / 2;
    screen_center_y = gfx_height() / 2;
    screen_pixmap = img_new_pixmap(gfx_width(), gfx_height(), 4, 4);
    // Logs 0 when the backdrop exists and 1 when it could not be created.
    write_log("Pixmap created : " + str_from_int(screen_pixmap ? 0 : 1));
}

void use_display_layout(int mode, int width, int height) {
    big_screen_mode = mode;
    screen_center_x = width / 2;
    screen_center_y = height / 2;
    screen_width = width;
    screen_height = height;
}

void grab_screen_pixmap() {
    screen_pixmap = gfx_grab_screen(0, 0, gfx_width(), gfx_height());
}

void release_screen_pixmap() {
    screen_pixmap = nullptr;
}
