/*
 * Creates the objects of the map, gives them starting frames, clocks and parameters, and links
 * them into the lists the game walks. entity_list mixes the kinds, while a second list per kind is
 * what the checks in creature.cpp search. Teleporters, specials and placed commands are inserted
 * relative to an OUT; generators, OUTs, triggers and creatures go to the end. A template from
 * make_entity joins no list: spawn_entity builds a separate object from it.
 */
#include "world/construct.h"

#include <algorithm>
#include <cstdint>

#include "platform/list.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "world/model.h"

namespace {

// Sprite inset of an object inside its cell.
constexpr int cell_inset = 12;

tentity_ref new_object(int kind, int x, int y) {
    auto e = std::make_shared<tentity>();
    e->kind = kind;
    e->cell_x = x;
    e->cell_y = y;
    return e;
}

// restart may differ from first: the toggle trap starts at 24 but loops on 29 alone, and a
// teleporter starts at a random frame but loops from 0.
void set_frames(tentity& e, int first, int last, int restart, int ms) {
    e.frame = first;
    e.last_frame = last;
    e.loop_frame = restart;
    e.frame_ms = ms;
}

void place_at_cell(tentity& e) {
    e.pos_x = float(e.cell_x * tile_size + cell_inset);
    e.pos_y = float(e.cell_y * tile_size + cell_inset);
}

// The frames and settings of a special (kind 7) by its subtype.
void setup_special(tentity& e, int now) {
    switch (e.param_a) {
    case 0: {  // arrow
        int k = e.param_b;
        if (k == 0 || k == 5) {
            k = math_random_int(1, 4);  // a shown direction only; param_b keeps its value
            e.param_d = 1;
        }
        // Each direction has four frames: direction 3 gives 8 to 11. A negative param_b would give
        // a negative base, so that is raised to 0.
        int base = (k - 1) * 4;
        if (base < 0) base = 0;
        set_frames(e, base, base + 3, base, 425);
        e.timer = now;
        if (e.param_c == 0) e.param_c = 2000;
        break;
    }
    case 1:  // timed trap
        set_frames(e, 17, 23, 17, e.param_c == 0 ? 125 : e.param_c);
        break;
    case 2:  // toggle trap
        set_frames(e, 24, 29, 29, 125);
        e.param_d = 0;
        if (e.param_c == 0) e.param_c = 1000;
        // In 64 bits and kept within the int range: level files may hold any delay.
        e.timer = int(std::clamp<long long>((long long)now + e.param_b, INT32_MIN, INT32_MAX));
        // paint_cell skips tile 6, so a creature crossing this cell does not paint it. The bounds
        // check keeps a record off the map from writing outside the grid.
        if (map_in_bounds(e.cell_x, e.cell_y)) map_cell(e.cell_x, e.cell_y, 0).tile = 6;
        break;
    case 3:   // static hazard
    case 10:  // glyph
        // For a glyph, param_b is also its place in the sequence: glyph 1 shows frame 32, and
        // meet_glyph takes it only while glyphs_taken is 0.
        set_frames(e, e.param_b + 31, e.param_b + 31, e.param_b + 31, 125);
        break;
    case 4:  // wanderer
        set_frames(e, 40, 47, 40, 125);
        e.param_b = math_random_int(1, 4);
        e.step_x = dir_dx[e.param_b];
        e.step_y = dir_dy[e.param_b];
        e.pos_x = float(e.cell_x * tile_size + 128);
        e.pos_y = float(e.cell_y * tile_size + 64);
        break;
    case 50:  // decoration drifting down from above the map
        set_frames(e, 32, 36, 32, 125);
        e.cell_x = math_random_int(2, map_width - 2);
        e.cell_y = -1;
        place_at_cell(e);
        e.step_x = 0;
        e.step_y = 1;
        break;
    case 99:
        set_frames(e, 36, 36, 36, 1825);
        break;
    default:  // any other subtype is a plain decoration
        set_frames(e, 0, 0, 0, 125);
        break;
    }
}

}  // namespace

int new_generator(int x, int y, int direction, int colour, int period_ms) {
    tentity_ref e = new_object(kind_generator, x, y);
    e->param_a = direction == 0 ? 5 : direction;
    e->param_b = colour;
    e->param_c = period_ms;
    e->kind_link = list_append(*generator_list, e);
    e->entity_link = list_append(*entity_list, e);
    return 0;
}

// The first OUT of a colour opens its goal; later ones find the record active, so two OUTs of
// colour 2 add one to goal_count. An OUT with a colour outside 0 to 4 is placed without a goal.
int new_out(int x, int y, int colour) {
    tentity_ref e = new_object(kind_out, x, y);
    e->param_a = colour;
    list_append(*out_list, e);
    last_out_link = list_append(*entity_list, e);
    if (colour >= 0 && colour <= 4 && tlimit_table[colour].active == 0) {
        tlimit_table[colour].active = 1;
        ++goal_count;
    }
    return 0;
}

int new_teleporter(int x, int y, int dest_x, int dest_y, int exit_direction) {
    tentity_ref e = new_object(kind_teleporter, x, y);
    e->param_a = dest_x;
    e->param_b = dest_y;
    e->param_c = exit_direction;
    set_frames(*e, math_random_int(1, 5), 10, 0, 125);
    e->param_d = 25;
    find_last_out_link();
    e->entity_link = insert_behind_out(e);
    if (!e->entity_link) e->entity_link = list_append(*entity_list, e);
    e->kind_link = list_append(*teleporter_list, e);
    return 0;
}

int new_trigger(int x, int y, const tentity& record) {
    tentity_ref e = new_object(kind_trigger, x, y);
    set_frames(*e, 7, 7, 7, 125);
    e->actions = record.actions;  // the record's own action objects, in file order
    e->kind_link = list_append(*trigger_list, e);
    e->entity_link = list_append(*entity_list, e);
    return 0;
}

int new_placed_command(int x, int y, int kind, int lifetime_ms) {
    tentity_ref e = new_object(kind_placed_command, x, y);
    e->param_d = kind;
    e->timer = sys_time_ms();
    e->lifetime = lifetime_ms;
    // meet_placed_commands ignores a command whose state is 0 or less, so without this it would
    // turn no creature.
    e->state = 1;
    e->param_a = 100;
    if (!last_out_link) sys_print_line("Last OUT \xe8 null!!!!");
    find_last_out_link();
    // With no OUT in the level the command stands in placed_list only: creatures still turn on
    // it, but it is neither drawn nor timed out.
    e->entity_link = insert_near_out(e);
    e->kind_link = list_append(*placed_list, e);
    note_placed_command(*e);
    play_sound(click_x_sound, -1);
    return 0;
}

tentity_ref make_entity(int x, int y, int kind, int a, int b, int c) {
    tentity_ref e = new_object(kind, x, y);
    e->state = 1;
    place_at_cell(*e);
    e->param_a = a;
    e->param_b = b;
    e->param_c = c;
    e->speed = 1;
    e->move_time = sys_time_ms();
    e->move_ms = timing_mode;
    return e;
}

// Only the cell and the four parameters come from the record; state, clocks and frames start
// fresh. setup_special may change the cell, so the commands removed at the end are those on the
// object's final cell.
int spawn_entity(int kind, const tentity& record) {
    const int now = sys_time_ms();
    tentity_ref e = new_object(kind, record.cell_x, record.cell_y);
    e->state = 1;
    e->param_a = record.param_a;
    e->param_b = record.param_b;
    e->param_c = record.param_c;
    e->param_d = record.param_d;
    place_at_cell(*e);
    e->speed = 1;
    e->move_time = now;
    e->move_ms = timing_mode;
    e->frame_ms = 125;
    e->frame_time = now;

    switch (kind) {
    case kind_teleporter:
        set_frames(*e, math_random_int(1, 5), 10, 0, 125);
        e->param_d = 25;
        break;
    case kind_accelerator:
        if (player_shape == 1) {
            int f = e->param_a * 4 + 5;
            set_frames(*e, f, f, f, 125);
        } else {
            set_frames(*e, 0, 8, 0, 125);
        }
        break;
    case kind_colour_changer:
        set_frames(*e, 15, 19, 15, 125);
        break;
    case kind_special:
        setup_special(*e, now);
        break;
    case kind_magic_bonus:
        // The record carries the bonus type in param_d; it becomes both param_a and the picture,
        // so type 9 shows frame 9.
        e->param_a = e->param_d;
        set_frames(*e, e->param_d, e->param_d, e->param_d, 125);
        e->timer = now;
        e->lifetime = -1;
        break;
    default:
        break;
    }

    e->entity_link = insert_near_out(e);
    if (!e->entity_link) e->entity_link = list_append(*entity_list, e);
    e->kind_link = list_append(kind == kind_teleporter ? *teleporter_list : *special_list, e);

    // A new object takes the cell: any placed command standing there goes.
    remove_placed_commands_on(e->cell_x, e->cell_y);
    return 0;
}

// The cap counts only after a creature has stood on some OUT, and the test is strict: with a cap
// of 20 the 21st creature is still made and the next one refused. Callers must expect null.
tentity_ref spawn_creature(int x, int y, int direction, int colour) {
    if (creature_count > creature_cap && exit_reached == 1) return nullptr;
    const int now = sys_time_ms();
    tentity_ref e = new_object(kind_creature, x, y);
    place_at_cell(*e);
    e->param_d = colour;
    e->param_a = 500;
    e->param_b = now;
    e->param_c = direction;
    e->speed = 1;
    // This is the creature count before the new one is added, so it can repeat: with serials 0, 1
    // and 2 walking, a loss brings the count to 2 and the next creature gets 2 again.
    e->serial = creature_count;
    ++creature_count;
    e->move_time = now;
    e->move_ms = timing_mode;
    // The step tables know the directions 1 to 4 only; any other direction stands still.
    const int d = (direction >= 1 && direction <= 4) ? direction : 0;
    e->step_x = dir_dx[d];
    e->step_y = dir_dy[d];
    // The 500 set above stays only for a creature walking up, whose eyes are hidden; others start
    // the blink counter at 0, inside the 0 to 2 that draw_creature accepts.
    if (e->step_y >= 0) e->param_a = 0;
    set_frames(*e, 0, 6, 0, 125);
    e->frame_time = now;
    e->entity_link = list_append(*entity_list, e);
    e->kind_link = list_append(*creature_list, e);
    ++creatures_spawned;
    return e;
}

int cell_blocked(int x, int y, int dx, int dy) {
    const int nx = x + dx;
    const int ny = y + dy;
    // The bounds are tested first, so floor_tile is asked only about cells on the map.
    if (nx < 0 || nx > map_width - 1 || ny < 0 || ny > map_height - 1) return 1;
    return floor_tile(nx, ny) == 0 ? 1 : 0;
}
