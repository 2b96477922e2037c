/*
 * Shows a frozen play picture and loops over it until the player resumes or leaves for the main
 * menu. build_pause_menu has to run first, because pause_screen just runs whichever menu is
 * current and clears the menus at its end. In each pass the menu update leaves its key in
 * menu_command and menu_value, and handle_pause_command acts on them before the frame is shown. A
 * press in the corner and the Escape key are two more ways back to play, outside the menu.
 */
#include "screens/pause.h"

#include "flow/game_flow.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "screens/profiles.h"
#include "services/display.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "widgets/text.h"
#include "world/held_time.h"
#include "world/model.h"

tmenu_ref pause_menu;
tmenu_ref pause_exit_menu;

namespace {

constexpr int escape_key = 27;
constexpr int corner_left = 595;    // a press right of this ...
constexpr int corner_top = 415;     // ... and below this resumes
constexpr int pause_picture_frame = 10;

// Tests a held button, not a click, so a button kept down while the pointer moves into the corner
// resumes too. Both limits are exclusive: (596, 416) is the first point that counts.
bool corner_pressed() {
    return inp_button_held(1) != 0 && inp_pointer_x() > corner_left && inp_pointer_y() > corner_top;
}

// Acts on the key of this frame's menu update; true when the screen is done.
bool handle_pause_command() {
    const std::string& key = menu_command;
    if (key == "MUSIC") {
        set_music_volume(volume_from_percent(menu_value));
    } else if (key == "SOUND FX") {
        // Unlike the main menu's, this slider sets the pool's ten channels too.
        set_effect_volume(volume_from_percent(menu_value));
        set_sound_volume(sfx_volume, -1);
    } else if (key == "YES") {
        go_to_main_menu();
        return true;
    } else if (key == "CONTINUE") {
        enter_play();
        return true;
    }
    // EXIT and NO have no branch above: their items carry the menu they lead to, and the loop goes
    // on.
    return false;
}

void draw_player_lines() {
    gfx_set_color(255, 255, 255);
    draw_text(player_name + " " + lang_text[34] + " " + str_from_int(lives), 0, 380, 1, 0);
    draw_text(lang_text[12] + " " + str_from_int(current_level) + " " + lang_text[13] + " " +
                  str_from_int(score),
              0, 400, 1, 0);
}

}  // namespace

int build_pause_menu() {
    const int left = screen_center_x - 70;
    // Both menus exist before an item is added, since EXIT points to the second and NO back to the
    // first.
    pause_menu = create_menu(left, 250, menu_image, 0, 1);
    pause_exit_menu = create_menu(left, 250, menu_image, 0, 1);

    pause_menu->add_item(lang_text[14], "CONTINUE", nullptr, 0)->set_frames(0, 1);
    pause_menu->add_slider(lang_text[25], "MUSIC", volume_percent(music_volume), 0, 100, 10, 0)->set_frames(0, 1);
    pause_menu->add_slider(lang_text[26], "SOUND FX", volume_percent(sfx_volume), 0, 100, 10, 0)->set_frames(0, 1);
    pause_menu->add_item(lang_text[16], "EXIT", pause_exit_menu, 0)->set_frames(0, 1);

    pause_exit_menu->add_item(lang_text[17], "YES", nullptr, 0)->set_frames(10, 1);
    pause_exit_menu->add_item(lang_text[18], "NO", pause_menu, 0)->set_frames(0, 1);

    pause_menu->make_current();
    return 0;
}

int pause_screen() {
    const int start = frame_clock_pause();
    // The Escape or corner press that opened the screen must not close it again: only a new
    // press counts.
    inp_clear_keys();
    inp_clear_mouse();

    gfx_set_clear_color(0, 0, 0);
    // Has to come before the loop's first clear, while the play frame can still be copied.
    grab_screen_pixmap();
    inp_clear_keys();
    inp_clear_mouse();
    gfx_set_blend(3);
    double pulse = 0.0;

    TImageRef pause_picture = rt_handle_resolve(comandi_image);
    TImageRef hand = rt_handle_resolve(hand_image);
    bool done = false;
    while (!done) {
        gfx_clear();
        gfx_blit_pixmap(screen_pixmap, 0, 0);

        gfx_set_color(255, 255, 255);
        // The opacity swings between 0.25 and 0.75. At 2 degrees a pass, one full pulse takes 180
        // passes.
        gfx_set_alpha(0.5 + 0.25 * math_sin_deg(pulse));
        pulse += 2;
        img_draw(pause_picture, 288, 150, pause_picture_frame);
        gfx_set_color(255, 255, 255);
        gfx_set_alpha(1);

        if (corner_pressed()) {
            done = true;
            enter_play();
        }
        run_current_menu();
        // Leaving does not cut the pass short: the lines, the pointer and the flip still run once
        // more.
        if (handle_pause_command()) done = true;

        draw_player_lines();
        img_draw(hand, inp_pointer_x(), inp_pointer_y(), 1);
        if (inp_key_held(escape_key) != 0) {
            done = true;
            enter_play();
        }
        gfx_flip(-1);
    }

    clear_menus();
    // A pause from 5000 to 12000 ms shifts the timers by 7000, so the wait costs the level no
    // time.
    shift_timers(sys_time_ms() - start);
    inp_clear_mouse();
    pause_left_time = sys_time_ms();
    return 0;
}
