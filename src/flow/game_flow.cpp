#include "flow/game_flow.h"

#include "flow/bonus_game.h"
#include "flow/hiscore_table.h"
#include "flow/profile_file.h"
#include "flow/resets.h"
#include "flow/results.h"
#include "flow/worlds.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "widgets/particles.h"
#include "widgets/screen_fade.h"
#include "widgets/text.h"
#include "world/board.h"
#include "world/goals.h"
#include "world/level_file.h"
#include "world/model.h"

int game_state = 3;
bool level_won_pending = false;

namespace {

// The language-file line that tells the player a level is damaged.
constexpr int level_damaged_line = 59;

void level_failed_sequence() {
    show_level_result(3, "");
    level_tally();
    start_counter = 0;
    // The level cannot be played again when its file has gone bad (or gone) since it started: back
    // to the main menu, the failure still costing its life.
    if (start_level(level_begin::same_game) != level_start::started) leave_unplayable_level();
    lives = lives - 1;
    sys_collect_garbage();
}

void game_over_sequence() {
    clear_particles();
    fade_out_screen();
    show_level_result(1, "");
    go_to_main_menu();
    save_profile(player_name);
    insert_hiscore(score, player_name, current_level);
    play_music(0);
}

void level_complete_sequence() {
    level_time = sys_time_ms() - level_start_time;
    level_won_pending = true;
    show_level_result(2, "");
    start_counter = 0;
    current_level = current_level + 1;
    level_won_pending = false;
    advance_world();
    bonus_counter = bonus_counter + 1;
    // ">=" so that an out-of-range count from a profile still leads to a bonus game.
    if (bonus_counter >= 5) {
        bonus_counter = 0;
        bonus_game();
    }
    level_tally();
    save_profile(player_name);
    const level_start started = start_level(level_begin::same_game);
    if (started == level_start::missing)
        finish_game();
    else if (started == level_start::damaged)   // a damaged next level is no end of the game
        leave_unplayable_level();
    token_spawn_interval = token_spawn_interval + 50;
}

}  // namespace

void enter_play() {
    game_state = 1;
}

void pause_game() {
    game_state = 2;
}

void go_to_main_menu() {
    game_state = 3;
}

void finish_game() {
    game_state = 5;
}

level_start start_level(level_begin begin, const std::function<void()>& settle) {
    reset_level();
    if (begin == level_begin::new_game) reset_game();
    if (settle) settle();
    const int loaded = load_level(current_level);
    if (loaded == level_missing) return level_start::missing;
    if (loaded == level_damaged) return level_start::damaged;
    set_level_goals();
    build_minimap();
    return level_start::started;
}

void leave_unplayable_level() {
    show_message_box(screen_center_x - 200, screen_center_y - 200, {lang_text[level_damaged_line]}, 2500, 0);
    go_to_main_menu();
}

level_end level_end_decision() {
    if (level_failed() != 0) return level_end::failed;
    if (level_complete == 1) return level_end::complete;
    return level_end::none;
}

void end_of_level() {
    // The failure runs first; its reset clears level_complete, so no completion follows it.
    if (level_end_decision() == level_end::failed) level_failed_sequence();
    if (lives <= 0) game_over_sequence();
    if (level_end_decision() == level_end::complete) level_complete_sequence();
}
