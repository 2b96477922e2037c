/*
 * Runs the start screen as one loop that redraws everything each frame and advances its animations
 * by fixed steps per frame, not by elapsed time. The menu update leaves its key in menu_command,
 * which either flips the full-screen wish or ends the loop. The wish is just remembered until
 * START; switch_to_full_screen then closes the window and opens the new display.
 */
#include "screens/start_screen.h"

#include <cmath>
#include <string>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "screens/language.h"
#include "screens/quit.h"
#include "services/display.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "widgets/fades_notices.h"
#include "widgets/menu.h"
#include "widgets/text.h"

namespace {

void log_display_opened(int failed) {
    write_log("Graphics: " + str_from_int(failed));
    log_display(failed);
}

}  // namespace

int switch_to_full_screen() {
    write_log("Changing to full screen mode...");
    gfx_close();
    TGraphicsRef display;
    if (big_screen_mode == 0) {
        display = gfx_open(640, 480, 32, 60, 0);
        use_display_layout(0, 640, 480);
    } else {
        display = gfx_open(800, 600, 32, 60, 0);
        use_display_layout(800, 800, 600);
    }
    // Zero means success here, and that is the form the log helper takes.
    int failed = display ? 0 : 1;
    log_display_opened(failed);
    if (!failed) {
        write_log("Fullscreen mode activated...");
        return 0;
    }
    // The fallback is 640x480 even when the larger layout was asked for, so the layout is set back
    // to match. The result is 0 in both cases, and a caller cannot tell from it which mode is up.
    gfx_close();
    gfx_open(640, 480, 0, 60, 0);
    write_log("Restore to window mode...");
    use_display_layout(0, 640, 480);
    return 0;
}

int start_screen() {
    logo_splash();
    // A key or click left over from the splash must not reach the menu.
    inp_clear_keys();
    inp_clear_mouse();
    clear_menus();
    clear_notices();
    for (int i = 2; i <= 6; ++i) add_notice(lang_text[i], 2000, 1, -1, -1);

    tmenu_ref menu = create_menu(50, gfx_height() - 200, menu_image, 0, 1);
    menu->add_choice({lang_text[70], lang_text[71]}, "FULLSCREEN", nullptr, 0);
    menu->add_item(lang_text[8], "START", nullptr, 0);

    gfx_set_clear_color(255, 255, 255);
    TImageRef base = rt_handle_resolve(base_image);
    TImageRef title = rt_handle_resolve(title_image);
    TImageRef logo = rt_handle_resolve(logo_image);
    TImageRef hand = rt_handle_resolve(hand_image);
    // With its handle in the middle, the backdrop turns and grows around the screen centre.
    img_center_handle(base);
    gfx_set_blend(3);

    int full_screen_wish = 0;
    int started = 0;
    int n = 0;
    float angle = 0.0f;
    float fade = 0.0f;
    float fade_step = 0.01f;
    // Centres the title: a 400 pixel title on a 640 pixel screen starts at 120.
    int title_x = gfx_width() / 2 - img_width(title) / 2;

    while (started == 0) {
        // The backdrop covers the whole screen, so nothing is cleared. Its blend is whatever the
        // last frame left: the pointer's mask blend from the second frame on.
        gfx_set_color(255, 0, static_cast<int>(std::fabs(angle)));
        gfx_set_alpha(1.0);
        double zoom = big_screen_mode != 0 ? 7.0 : 3.2;
        gfx_set_scale(zoom, zoom);
        gfx_set_rotation(angle);
        img_draw(base, screen_center_x, screen_center_y, 0);
        // A full turn takes about 1800 frames. The blue part of the backdrop's tint follows the
        // angle's size, about 20 after 100 frames.
        angle = angle - 0.2f;
        // Rotation and scale stay set until changed, so they are reset before the title is drawn.
        gfx_set_rotation(0);
        gfx_set_scale(1, 1);
        gfx_set_color(255, 255, 255);

        n = n + 1;
        gfx_set_blend(3);
        img_draw(title, title_x, 5, 0);
        // The second copy sways at most one pixel to either side, once every 36 frames.
        img_draw(title, title_x + math_sin_deg(10.0 * n), 5, 0);

        gfx_set_scale(1, 1);
        gfx_set_alpha(fade);
        img_draw(logo, gfx_width() - 200, gfx_height() - 200, 0);
        gfx_set_alpha(1.0f - fade);
        // The logo's two pictures cross-fade: at a fade of 0.25 the first has opacity 0.25 and
        // this one 0.75.
        img_draw(logo, gfx_width() - 200, gfx_height() - 200, 1);
        fade = fade + fade_step;
        // The step changes sign after fade has passed an end, so each direction takes about 100
        // frames.
        if (fade > 1.0f) fade_step = -fade_step;
        if (fade < 0.0f) fade_step = -fade_step;

        gfx_set_scale(1, 1);
        gfx_set_alpha(1.0);
        run_current_menu();
        if (menu_command == "FULLSCREEN") full_screen_wish = 1 - full_screen_wish;
        if (menu_command == "START") started = 1;

        draw_notices(-1, gfx_height() - 60);
        gfx_set_color(200, 200, 200);
        draw_text(version_string, 20, gfx_height() - 30, 0, 1);

        gfx_set_color(255, 255, 255);
        gfx_set_blend(1);
        img_draw(hand, inp_pointer_x(), inp_pointer_y(), 1);
        if (snd_is_playing(music_channel) == 0) snd_play(title_song, music_channel);
        if (sys_close_requested()) quit_game();
        gfx_flip(-1);
    }

    // The switch waits for the loop to end, because title_x and the menu's position were worked
    // out from the old window's size.
    if (full_screen_wish == 1) switch_to_full_screen();
    clear_menus();
    return 0;
}
