/*
 * Ends the run in a fixed order: fade, high scores, resources, closing log lines, exit. The order
 * matters because the fade still needs the graphics, and the high-score arrays are written to disk
 * before free_resources zeroes them. The tables at the top hold addresses of the global handles
 * and references, so one loop per kind can release or null the globals themselves. A termination
 * signal enters through quit_on_termination, which saves the profile and then joins the same
 * sequence.
 */
#include "screens/quit.h"

#include "flow/game_flow.h"
#include "flow/resets.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "screens/hiscores.h"
#include "screens/profiles.h"
#include "services/display.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "widgets/effect_setup.h"
#include "widgets/effects.h"
#include "widgets/fades_notices.h"
#include "widgets/particles.h"
#include "widgets/screen_fade.h"
#include "world/goals.h"
#include "world/model.h"

namespace {

// Every picture handle of the run, the world background among them.
int* const run_pictures[] = {
    &logo_image,        &minimap_image,   &base_image,        &arrived_image,    &shapes_image,
    &hand_image,        &tileset_image,   &player_image,      &comandi_image,    &commands_image,
    &background_image,  &command_bar_image, &teleporter_image, &fx_image,        &star_image,
    &accelerator_image, &smoke_image,     &title_image,       &other_image,      &result_image,
    &enemy_image,       &bonus_image,     &parchment_image,   &menu_image,
};

// A sound clip held in a global for the whole run belongs in this table, or its reference outlives
// free_resources.
TSoundClipRef* const run_sounds[] = {
    &title_song,    &world_music,    &go_sound,          &failed_music,      &applause_music,
    &gameover_music, &click_sound,   &click_x_sound,     &wrong_sound,       &magic3_sound,
    &magic41_sound, &magic1_sound,   &move_sound,        &alarm_sound,       &complete_sound,
    &destroy_sound, &accelerator_sound, &teleporter_sound, &glyph_sound,     &sequence_ok_sound,
};

// These are the global references to the effect templates; free_resources nulls them before it
// calls free_all_effects.
teffect_ref* const run_effects[] = {
    &fx_celebration, &fx_sparkle,     &fx_rain,        &fx_result_zoom,  &fx_magic_banner,
    &fx_destroy,     &fx_trigger,     &fx_teleport,    &fx_puff,         &fx_arrived,
    &fx_token_added, &fx_magic_pick,  &fx_star_rain,   &fx_glyph,        &fx_star_burst,
    &fx_bonus_fountain, &fx_bonus_hit,
};

// Empties the lists but leaves the list references set; empty_run_tables nulls them afterwards. In
// the opposite order every check here would find null and the objects would be skipped. The checks
// also cover a list that was never created.
void free_object_lists() {
    if (entity_list) free_entity_list(*entity_list);
    if (command_list) list_clear(*command_list);
    TListRef<tentity>* const kind_lists[] = {&creature_list, &placed_list,  &generator_list, &out_list,
                                            &teleporter_list, &trigger_list, &special_list};
    for (TListRef<tentity>* list : kind_lists)
        if (*list) free_entity_list(**list);
}

// Resets the tables to blank values and drops the list references. It wipes the high scores in
// memory, so save_hiscores must have run by now.
void empty_run_tables() {
    for (std::string& line : lang_text) line.clear();
    map_cells.clear();
    // clear() alone keeps the vector's capacity; this asks for the memory back as well.
    map_cells.shrink_to_fit();
    for (int& played : alarm_played) played = 0;
    for (tlimit& record : tlimit_table) record = tlimit{};
    for (int i = 0; i < 5; ++i) dir_dx[i] = dir_dy[i] = 0;
    for (int i = 0; i < hiscore_entries; ++i) {
        hiscore_scores[i] = 0;
        hiscore_levels[i] = 0;
        hiscore_names[i].clear();
        hiscore_completed[i] = 0;
        hiscore_times[i] = 0;
    }
    entity_list = nullptr;
    generator_list = nullptr;
    out_list = nullptr;
    teleporter_list = nullptr;
    trigger_list = nullptr;
    special_list = nullptr;
    creature_list = nullptr;
    placed_list = nullptr;
    command_list = nullptr;
}

}  // namespace

void quit_game() {
    // No particle may be drawn into the fade.
    clear_particles();
    fade_out_screen();
    // Whatever the write meets, the sequence goes on to a clean exit.
    save_hiscores();
    free_resources();
    log_end_of_program();
    sys_exit(0);
}

void save_on_termination() {
    if (profile_screen_open) return;
    // A level won on a result screen still up counts as passed, as leaving the screen makes it.
    const int level = current_level;
    // With level 12 won and its result still showing, the profile is saved with 13, and
    // current_level is put back to 12 below.
    if (level_won_pending) current_level = level + 1;
    save_profile(player_name);
    current_level = level;
}

void quit_on_termination() {
    write_log("Termination signal: quit");
    // The save comes first because quit_game does not return.
    save_on_termination();
    quit_game();
}

int free_resources() {
    // The channels go first, before the references to the clips they may be playing are dropped.
    free_sound_channels();
    for (int* picture : run_pictures) {
        rt_handle_release(*picture);
        *picture = 0;
    }
    font_small = nullptr;
    font_large = nullptr;
    release_screen_pixmap();
    for (TSoundClipRef* sound : run_sounds) *sound = nullptr;
    for (teffect_ref* effect : run_effects) *effect = nullptr;
    free_object_lists();
    clear_particles();
    free_all_effects();
    empty_run_tables();
    // The collection runs while the log text is being built, so this line does work as well as
    // logging. It stays last so that everything let go above can be counted.
    write_log("Freeresource " + str_from_int(sys_collect_garbage()));
    return 0;
}
