#include "flow/resets.h"

#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "services/frame_clock.h"
#include "services/log.h"
#include "services/sound_pool.h"
#include "widgets/particles.h"
#include "world/board.h"
#include "world/goals.h"
#include "world/model.h"
#include "world/tokens.h"

namespace {

// The opening of both resets: every map object, every effect and every token goes.
void release_object_lists() {
    free_entity_list(*entity_list);
    clear_particles();
    list_clear(*command_list);
    free_entity_list(*creature_list);
    free_entity_list(*placed_list);
    free_entity_list(*generator_list);
    free_entity_list(*out_list);
    free_entity_list(*teleporter_list);
    free_entity_list(*trigger_list);
    free_entity_list(*special_list);

    create_object_lists();
}

void deal_opening_tokens() {
    add_command_token(1);
    add_command_token(2);
    add_command_token(3);
    add_command_token(4);
}

// The level-state globals both resets start from: view, modes, counts and the bar's refresh.
void clear_level_state() {
    scroll_x = 0;
    darkness_mode = 0;
    paint_mode = 0;
    glyph_mode = 0;
    floor_cell_count = 0;
    painted_count = 0;
    glyph_total = 0;
    glyph_done = 0;
    glyphs_taken = 0;
    bar_refresh_time = 0;
    bar_refresh_interval = 4000;
    creature_cap = 0;
    creature_count = 0;
}

}  // namespace

int free_entity_list(TList<tentity>& list) {
    for (TListCursor<tentity> cur(list); auto object = cur.next();) {
        object->spare_ref = nullptr;
        object->entity_link = nullptr;
        object->kind_link = nullptr;
        if (!object->actions.empty()) object->actions = {};
    }
    list_clear(list);
    return 0;
}

int reset_level() {
    exit_reached = 0;
    release_object_lists();
    level_complete = 0;
    goal_count = 0;
    insert_cursor = nullptr;
    last_out_link = nullptr;
    creatures_lost = 0;
    creatures_spawned = 0;
    held_token = nullptr;
    gfx_flip(-1);
    // The figure logged is the number of bytes of pictures and sounds the clean-up released.
    const int released = sys_collect_garbage();
    write_log("Reset ALL " + str_from_int(released));
    deal_opening_tokens();
    wander_factor = 1.0f;
    clear_tlimits();

    clear_level_state();
    scroll_y = 0;

    level_start_time = sys_time_ms();
    clear_minimap();
    // The wait of a reset must not enter the next frame's movement.
    frame_clock_start();
    return 0;
}

int reset_game() {
    release_object_lists();
    gfx_flip(-1);
    sys_collect_garbage();
    exit_reached = 0;
    inp_clear_keys();
    inp_clear_mouse();

    current_level = 1;
    start_counter = 0;
    creatures_lost = 0;
    creatures_spawned = 0;
    charge_points = 0;
    token_spawn_time = 0;
    token_spawn_interval = 3000;
    token_max = 8;
    held_token = nullptr;
    lives = 3;
    score = 0;
    play_music(1);

    clear_level_state();

    level_start_time = sys_time_ms();
    // The wait of a reset must not enter the next frame's movement.
    frame_clock_start();
    list_clear(*command_list);
    deal_opening_tokens();
    return 0;
}

int init_random() {
    math_random_seed(sys_time_ms());
    for (int i = 0; i < 5; ++i) add_command_token(math_random_int(1, 4));
    return 0;
}
