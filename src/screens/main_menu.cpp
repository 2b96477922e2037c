/*
 * Builds the four menus of the main screen and runs them in a loop that draws the backdrop, title,
 * menu and notices until play begins. In each pass run_current_menu reports through the shared
 * menu_command and menu_value, and handle_main_menu_command compares the command with the keys the
 * items were given when the menus were filled. build_main_menu has to run before the loop, which
 * clears the menus on its way out. START and LOAD may rebuild the menus in the middle of a pass.
 */
#include "screens/main_menu.h"

#include "flow/game_flow.h"
#include "flow/resets.h"
#include "flow/worlds.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "screens/celebration.h"
#include "screens/hiscores.h"
#include "screens/profiles.h"
#include "screens/quit.h"
#include "screens/tutorial.h"
#include "services/display.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "widgets/fades_notices.h"
#include "widgets/text.h"
#include "world/model.h"

const std::string web_page_address = "https://quillimo.example.org";

tmenu_ref main_menu;
tmenu_ref options_menu;
tmenu_ref quit_menu;
tmenu_ref file_menu;

namespace {

constexpr int menu_left = 20;
constexpr int menu_top = 180;
constexpr int notice_ms = 2000;
constexpr int overlay_ms = 5000;
constexpr float backdrop_spin = 0.2f;
constexpr float logo_fade_step = 0.01f;

// A choice index kept within the list it selects from.
int choice_within(int value, int count) {
    // count must be at least 1, as 0 could give -1. With 3 entries, -1 becomes 0 and 5 becomes 2.
    if (value < 0) return 0;
    if (value >= count) return count - 1;
    return value;
}

void fill_main_menu() {
    main_menu->add_item(lang_text[8], "START", nullptr, 0)->set_frames(2, 3);
    main_menu->add_choice({lang_text[50], lang_text[51]}, "GAMEMODE", nullptr, 0)->choice =
        choice_within(game_mode, 2);
    tmenu_ref shape = main_menu->add_choice({lang_text[68], lang_text[69]}, "SHAPE", nullptr, 0);
    shape->set_frames(12, 13);
    shape->choice = choice_within(player_shape, 2);
    main_menu->add_item(lang_text[21], "OPTIONS", options_menu, 0)->set_frames(6, 7);
    main_menu->add_item(lang_text[22], "TUTOR", nullptr, 0);
    main_menu->add_item(lang_text[23], "FILE", file_menu, 0)->set_frames(8, 9);
    main_menu->add_item(lang_text[47], "WWW", nullptr, 0);
    main_menu->add_item(lang_text[24], "QUIT", quit_menu, 0);
}

void fill_options_menu() {
    options_menu->add_slider(lang_text[25], "MUSIC", volume_percent(music_volume), 0, 100, 10, 0);
    options_menu->add_slider(lang_text[26], "SOUND FX", volume_percent(sfx_volume), 0, 100, 10, 0);
    // flip_mode runs from -1 to 1 but choices count from 0, so mode -1 selects entry 0 and mode 1
    // entry 2.
    options_menu->add_choice({"Flip -1", "Flip 0", "Flip 1"}, "FLIPMODE", nullptr, 0)->choice =
        choice_within(flip_mode + 1, 3);
    options_menu->add_choice({"FPS: 30", "FPS: 60", "FPS: 100"}, "FPS", nullptr, 0)->choice =
        choice_within(fps_choice, 3);
    options_menu->add_item(lang_text[19], "BACK", main_menu, 0);
}

void fill_quit_menu() {
    quit_menu->add_item(lang_text[17], "YES", nullptr, 0)->set_frames(10, 1);
    quit_menu->add_item(lang_text[18], "NO", main_menu, 0);
}

void fill_file_menu() {
    file_menu->add_item(lang_text[20], "LOAD", nullptr, 0);
    file_menu->add_item(lang_text[19], "BACK", main_menu, 0);
}

// player_shape has to be set before this call, as it picks the file: 0 takes player21.png, any
// other value player22.png. The old handle is released first, so a change of shape does not keep
// its hold on the previous picture.
void reload_creature_picture() {
    rt_handle_release(player_image);
    player_image = 0;
    sys_collect_garbage();
    const char* path = player_shape == 0 ? "gfx/player21.png" : "gfx/player22.png";
    player_image = rt_handle_acquire(img_load_strip(path, 32, 32, 0, 64, 7));
}

// Both resets, then the profile screen and the main menu built anew; false, with the main-menu
// state set, when the player leaves the profile screen without a profile.
static bool pick_profile_afresh() {
    clear_menus();
    reset_level();
    reset_game();
    const int result = profile_screen();
    // Needed even when the player backs out: the profile screen leaves no menus, and the main-menu
    // loop goes on.
    build_main_menu();
    if (result == -1) {
        go_to_main_menu();
        return false;
    }
    return true;
}

// START: continue the current profile's game. Returns 1 when the pass ends at once.
int start_game() {
    // A player without a profile is asked for one; if the name is still empty afterwards, the game
    // quits.
    if (player_name.empty()) {
        profile_screen();
        if (player_name.empty()) quit_game();
        // The profile screen ends by clearing every menu.
        build_main_menu();
    }
    if (game_completed == 1) {
        show_message_box(screen_center_x - 200, screen_center_y - 200,
                         {"You have already", "completed the", "game!"}, 2500, 0);
        if (!pick_profile_afresh()) return 1;
        reset_level();
        reset_game();
    }

    enter_play();
    play_music(1);
    // The callback reads the saved profile again, so its progress survives the resets and the game
    // continues from there.
    const level_start started = start_level(level_begin::new_game, [] {
        if (!player_name.empty()) load_profile(player_name);
    });
    // A missing level counts as the end of the game and shows the celebration, a damaged one is
    // left through its own path, and only a level that really started gets its first advance_world
    // here.
    if (started == level_start::missing) {
        write_log("START - Livello = -1");
        game_complete_screen();
        go_to_main_menu();
    } else if (started == level_start::damaged) {
        leave_unplayable_level();
    } else {
        write_log("START - Inizio livello");
        write_log("Livello: " + str_from_int(current_level));
        advance_world();
    }
    return 0;
}

// LOAD: pick a profile and continue its game. Returns 1 when the pass ends at once.
int load_game() {
    if (!pick_profile_afresh()) return 1;
    // The resets start a new game; the chosen profile's progress is kept across them.
    const int kept_score = score;
    const int kept_level = current_level;
    // The copies were taken before start_level and are captured by value, so its resets cannot
    // touch them. START loads the profile a second time instead.
    const level_start started = start_level(level_begin::new_game, [=] {
        score = kept_score;
        current_level = kept_level;
    });
    if (started == level_start::missing) {
        game_complete_screen();
        go_to_main_menu();
    } else if (started == level_start::damaged) {
        leave_unplayable_level();
    } else {
        enter_play();
    }
    advance_world();
    return 0;
}

void add_menu_notices() {
    for (int index : {10, 4, 5, 6}) add_notice(lang_text[index], notice_ms, 1, -1, -1);
}

void draw_backdrop(float angle) {
    gfx_set_blend(3);
    gfx_set_alpha(1);
    const double scale = big_screen_mode != 0 ? 7.0 : 3.2;
    gfx_set_scale(scale, scale);
    gfx_set_rotation(angle);
    img_draw(rt_handle_resolve(base_image), screen_center_x, screen_center_y, 0);
    // Rotation and scale persist between draws, so without this reset the title and the menu would
    // be turned and enlarged too.
    gfx_set_rotation(0);
    gfx_set_scale(1, 1);
}

void draw_status_line() {
    gfx_set_blend(1);
    gfx_set_color(0, 0, 0);
    draw_text(lang_text[11] + "[" + player_name + "]" + lang_text[12] + " [" + str_from_int(current_level) + "]",
              0, screen_height - 30, 1, 0);
}

}  // namespace

int build_main_menu() {
    // All four are created before any is filled, because the items link both ways: OPTIONS, FILE
    // and QUIT lead to the submenus, and BACK and NO lead back to main_menu. Filled earlier, an
    // item would hold an empty reference or a menu of the previous build.
    main_menu = create_menu(menu_left, menu_top, menu_image, 0, 1);
    options_menu = create_menu(menu_left, menu_top, menu_image, 0, 1);
    quit_menu = create_menu(menu_left, menu_top, menu_image, 0, 1);
    file_menu = create_menu(menu_left, menu_top, menu_image, 0, 1);
    fill_main_menu();
    fill_options_menu();
    fill_quit_menu();
    fill_file_menu();
    main_menu->make_current();
    return 0;
}

int handle_main_menu_command() {
    const std::string& key = menu_command;
    if (key == "WWW") {
        sys_shell_open(web_page_address);
    } else if (key == "SHAPE") {
        set_player_shape(menu_value);
        reload_creature_picture();
    } else if (key == "FPS") {
        set_frame_rate(menu_value);
    } else if (key == "FLIPMODE") {
        next_flip_mode();
    } else if (key == "GAMEMODE") {
        set_game_mode(menu_value);
    } else if (key == "YES") {
        save_profile(player_name);
        quit_game();
    } else if (key == "START") {
        return start_game();
    } else if (key == "LOAD") {
        return load_game();
    } else if (key == "TUTOR") {
        run_tutorial();
    } else if (key == "MUSIC") {
        set_music_volume(volume_from_percent(menu_value));
    } else if (key == "SOUND FX") {
        // The pool's channels keep their volume here; the pause screen's slider sets them.
        set_effect_volume(volume_from_percent(menu_value));
    }
    return 0;
}

int main_menu_loop() {
    add_menu_notices();
    int overlay_time = sys_time_ms();
    bool overlay_on = false;

    TImageRef title = rt_handle_resolve(title_image);
    const int title_x = gfx_width() / 2 - img_width(title) / 2;
    gfx_set_clear_color(255, 255, 255);
    gfx_set_blend(3);

    int frame_counter = 0;
    float logo_alpha = 0.0f;
    float logo_step = logo_fade_step;
    float angle = 0.0f;
    img_center_handle(rt_handle_resolve(base_image));

    do {
        draw_backdrop(angle);
        angle += backdrop_spin;
        // The title's sine moves on 10 degrees a frame, so the shimmer repeats every 36 frames;
        // frame 9 gives 90 degrees and the full offset of 1.
        ++frame_counter;

        gfx_set_blend(3);
        img_draw(title, title_x, 0, 0);
        // A second copy up to a pixel aside makes the title shimmer.
        img_draw(title, title_x + math_sin_deg(frame_counter * 10), 0, 0);

        TImageRef logo = rt_handle_resolve(logo_image);
        // Frames 0 and 1 of the logo share one place with alphas that add up to 1, so one fades
        // into the other.
        gfx_set_alpha(logo_alpha);
        img_draw(logo, screen_width - 140, 300, 0);
        gfx_set_alpha(1 - logo_alpha);
        img_draw(logo, screen_width - 140, 300, 1);
        logo_alpha += logo_step;
        // At 0.01 a frame each direction takes about 100 frames; past either end the sign flips
        // and the next step leads back into the range.
        if (logo_alpha > 1.0f) logo_step = -logo_step;
        if (logo_alpha < 0.0f) logo_step = -logo_step;

        // Toggles the high-score table every 5 s. A click that hides it does not restart the
        // timer: shown at 5 s and clicked away at 7 s, it is back just after 10 s.
        if (sys_time_ms() > overlay_time + overlay_ms) {
            overlay_on = !overlay_on;
            overlay_time = sys_time_ms();
        }

        gfx_set_color(255, 255, 255);
        run_current_menu();
        gfx_set_blend(3);
        // The handler returns 1 only when the player left the profile screen without a profile.
        // continue jumps to the loop's condition, so the rest of this pass is skipped, its present
        // included, and the menu goes on with the next one.
        if (handle_main_menu_command() == 1) continue;

        if (overlay_on) {
            inp_clear_keys();
            inp_clear_mouse();
            gfx_set_blend(3);
            gfx_set_alpha(0.8);
            gfx_set_color(64, 64, 64);
            draw_hiscores();
            // The menu update has already used the clicks of this pass, so only a click that came
            // in since the clearing hides the table. A long stay in the tutorial also ends its
            // time; the next pass then finds the timer run out and shows the table again.
            if (inp_button_clicks(1) != 0) overlay_on = false;
            if (sys_time_ms() > overlay_time + overlay_ms) overlay_on = false;
        }

        gfx_set_color(255, 255, 255);
        gfx_set_alpha(1);
        draw_notices(-1, screen_height - 60);
        draw_status_line();

        gfx_set_color(255, 255, 255);
        img_draw(rt_handle_resolve(hand_image), inp_pointer_x(), inp_pointer_y(), 1);
        gfx_set_blend(3);
        gfx_flip(-1);
        // Polled in each pass, so the title song starts again whenever the channel falls silent.
        if (snd_is_playing(music_channel) == 0) snd_play(title_song, music_channel);
    } while (game_state != 1);

    // The next visit needs fresh menus, which main_loop_pass builds before it calls this loop
    // again; the notices are queued anew at the top.
    clear_menus();
    clear_notices();
    return 0;
}
