#include "screens/startup.h"

#include <cstdio>

#include "flow/game_flow.h"
#include "flow/resets.h"
#include "platform/file.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "screens/already_running.h"
#include "screens/hiscores.h"
#include "screens/main_loop.h"
#include "screens/main_menu.h"
#include "screens/profiles.h"
#include "screens/quit.h"
#include "screens/start_screen.h"
#include "services/display.h"
#include "services/embedded_logo.h"
#include "services/frame_clock.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "services/user_files.h"
#include "widgets/effect_setup.h"
#include "widgets/effects.h"
#include "widgets/fades_notices.h"
#include "widgets/menu.h"
#include "widgets/particles.h"
#include "world/goals.h"
#include "world/level_file.h"
#include "world/model.h"


namespace {

// The tables and lists that live for the whole run, in the order the rest of the game expects them.
void create_tables_and_lists() {
    clear_text_tables();
    create_world_lists();
    // sound_pool already holds its ten empty places; init_sound_channels fills them below.
    particle_list = list_new<tparticle>();
    effect_list = list_new<teffect>();
    create_direction_tables();
    create_tlimit_table();
    for (int& played : alarm_played) played = 0;
    menu_list = list_new<tmenu>();
    fade_list = list_new<tfade>();
    for (int i = 0; i < 10; ++i) {
        hiscore_scores[i] = 0;
        hiscore_levels[i] = 0;
        hiscore_names[i] = "";
        hiscore_completed[i] = 0;
        hiscore_times[i] = 0;
    }
    frame_clock_by_time();
}

void create_named_channels() {
    music_channel = snd_new_channel();
    click_channel = snd_new_channel();
    spare_channel = snd_new_channel();
    alarm_channel = snd_new_channel();
    snd_set_volume(click_channel, 0.5);
    snd_set_volume(music_channel, 0.5);
    snd_set_volume(spare_channel, 0.5);
    snd_set_volume(alarm_channel, 0.5);
}

void create_effect_templates() {
    fx_celebration = create_effect();
    fx_sparkle = create_effect();
    fx_rain = create_effect();
    fx_result_zoom = create_effect();
    fx_magic_banner = create_effect();
    fx_destroy = create_effect();
    fx_trigger = create_effect();
    fx_teleport = create_effect();
    fx_puff = create_effect();
    fx_arrived = create_effect();
    fx_token_added = create_effect();
    fx_magic_pick = create_effect();
    fx_star_rain = create_effect();
    fx_glyph = create_effect();
    fx_star_burst = create_effect();
    fx_bonus_fountain = create_effect();
    fx_bonus_hit = create_effect();
}

}  // namespace

void create_run_objects() {
    create_tables_and_lists();
    init_sound_channels(10);
    set_sound_volume(sfx_volume, -1);
    sys_set_app_title("Quillimo " + version_string);
    create_minimap_image();
    create_named_channels();
    load_startup_sounds();
    play_music(0);   // the title song plays while the rest loads
    create_effect_templates();
}

void main_program() {
    sys_embed_file("logo.png", embedded_logo_png(), embedded_logo_png_size());
    // The start-up pictures' files decode on worker threads from here, beside the sounds; each
    // picture still loads (and logs) at its own step below, taking its decoding then.
    decode_graphics_ahead();
    // The platform services (sound device, loaders, random numbers, files) were started by the
    // process entry before it handed over to us.

    notice_list = list_new<tnotice>();
    sys_set_termination_handler(quit_on_termination);
    // The game's own path is not an argument here, so a folder called "debug" never turns the log on.
    open_user_files_dir();   // the log is one of the player's files
    // A second copy on the same player's folder writes nothing, not even the log.
    const bool second_copy = lock_user_files() == 0;
    for (int i = 1; i <= sys_arg_count() && !second_copy; ++i)
        if (str_upper_ascii(sys_arg(i)) == "DEBUG") open_log("");
    load_logo_image();
    // Our platform's renderer answers for the DirectX 7 one; only sync_frame cares which it is.
    gfx_select_driver(gfx_dx7_driver(), 2);

    create_run_objects();

    // Without any display nothing after this point can work, so stop plainly instead of running
    // on blind.
    if (!open_display()) {
        std::fprintf(stderr, "Quillimo: no display could be opened (640x480, 800x600 window and "
                             "800x600 full screen all failed)\n");
        sys_exit(1);
    }
    measure_display();

    load_graphics();
    setup_effects();
    load_menu_image();
    inp_hide_pointer();
    load_fonts();
    if (second_copy) show_already_running();

    load_world_file();
    move_program_user_files();
    // A save cut short (the game killed while writing) leaves its temporary file behind.
    if (int removed = file_remove_stale_saves(user_file("user")))
        write_log("USER: removed " + str_from_int(removed) + " unfinished save file(s)");
    load_hiscores();
    start_screen();
    clear_notices();
    profile_screen();
    clear_notices();
    build_main_menu();

    // A first level is made ready before the main menu, whose START and LOAD start theirs again;
    // whether this one loads is not asked (a missing or damaged level is met when it is started).
    start_level(level_begin::same_game, [] {
        math_random_seed(sys_time_ms());
        if (font_small) font_select(font_small);
    });
    // The first level's objects keep full-size positions: the drawing scale and tile_size are
    // left as they are here rather than halved until the first map draw.
    init_random();
    event_timer = sys_time_ms();
    if (map_width < 20 || map_height < 20) minimap_needed = 0;

    // The first pass shows the main menu; a game started or loaded there resets and loads its
    // level again.
    go_to_main_menu();
    run_main_loop();
}
