#include "world/triggers.h"

#include <string>
#include <vector>

#include "platform/str.h"
#include "services/log.h"
#include "services/texts.h"
#include "widgets/effect_setup.h"
#include "widgets/particles.h"
#include "widgets/text.h"
#include "world/construct.h"

namespace {

// What becomes of an action once it has run.
enum class after_run { repeats, used_up, used_up_and_disabling };

// The tile that a bridge lays and that trigger code 1 leaves alone.
constexpr int bridge_tile = 9;

// The trigger burst at the centre of the cell an action names.
void trigger_burst(int x, int y, int count) {
    spawn_emitter(fx_trigger, x * 64 + 32, y * 64 + 32, count, 125, 0, 0);
}

std::string cell_text(int x, int y) { return "(" + str_from_int(x) + ", " + str_from_int(y) + ")"; }


// Makes an object of kind 3 or 5 to 8 on the action's cell, with the record's first values.
// `more` may set further fields of the record before the object is made from it.
template <class More>
void spawn_on_cell(const tazione& a, int kind, int pa, int pb, int pc, More more) {
    tentity_ref record = make_entity(a.params[0], a.params[1], kind, pa, pb, pc);
    more(*record);
    spawn_entity(kind, *record);
}
void spawn_on_cell(const tazione& a, int kind, int pa, int pb, int pc) {
    spawn_on_cell(a, kind, pa, pb, pc, [](tentity&) {});
}

// Code 16: OUT number p2 (counted from 1 in the order the level made them) moves to (p0, p1).
void move_out(const tazione& a) {
    const int x = a.params[0];
    const int y = a.params[1];
    int number = 0;
    for (TListCursor<tentity> cur(*out_list); auto out = cur.next();) {
        if (++number != a.params[2]) continue;
        spawn_emitter(fx_trigger, out->cell_x * 64 + 32, out->cell_y * 64 + 32, 11, 125, 0, 0);
        spawn_emitter(fx_trigger, x * 64 + 32, y * 64 + 32, 11, 125, 0, 0);
        out->cell_x = x;
        out->cell_y = y;
        // The OUT takes the cell: placed commands there vanish without a puff.
        remove_placed_commands_on(x, y);
        return;
    }
}

// The two goal boxes share a layout; only their last two text lines differ.
void goal_box(int third_line, int fourth_line) {
    const std::vector<std::string> lines{lang_text[53], lang_text[54], lang_text[third_line],
                                         lang_text[fourth_line]};
    show_message_box(120, 120, lines, 2500, 0);
}

// Runs the action's effect by its code and says what becomes of it.
after_run run_code(tazione& a) {
    const auto& p = a.params;
    switch (a.action) {
    case 1:  // bridge, laid once: a cell that is already a bridge stays quiet
        if (map_cell(p[0], p[1], 0).tile != bridge_tile) {
            map_cell(p[0], p[1], 0).tile = bridge_tile;
            trigger_burst(p[0], p[1], 15);
        }
        return after_run::repeats;
    case 2:  // hole, reopened for every creature
        map_cell(p[0], p[1], 0).tile = 0;
        trigger_burst(p[0], p[1], 15);
        return after_run::repeats;
    case 3:  // accelerator
        trigger_burst(p[0], p[1], 15);
        spawn_on_cell(a, kind_accelerator, 0, 0, 0);
        return after_run::used_up;
    case 4:  // colour changer of colour p2
        trigger_burst(p[0], p[1], 15);
        spawn_on_cell(a, kind_colour_changer, p[2], 0, 0);
        return after_run::used_up;
    case 5:  // timed trap: p2 ms per frame, p3 stored
        trigger_burst(p[0], p[1], 15);
        spawn_on_cell(a, kind_special, 1, 0, 0, [&](tentity& r) {
            r.param_b = p[3];
            r.param_c = p[2];
        });
        return after_run::used_up;
    case 6:  // rotating arrow turning every p3 ms
        trigger_burst(p[0], p[1], 15);
        spawn_on_cell(a, kind_special, 0, 0, 0, [&](tentity& r) { r.param_c = p[3]; });
        return after_run::used_up;
    case 7:  // toggle trap: p2 delay, p3 period
        trigger_burst(p[0], p[1], 15);
        spawn_on_cell(a, kind_special, 2, 0, 0, [&](tentity& r) {
            r.param_b = p[2];
            r.param_c = p[3];
        });
        return after_run::used_up;
    case 8:  // nothing
        return after_run::repeats;
    case 9:   // light
    case 10:  // darkness
        darkness_mode = a.action == 10 ? 1 : 0;
        return p[0] == 0 ? after_run::used_up_and_disabling : after_run::repeats;
    case 11:  // hint number p2 (1-based), the hand pointing at the cell without the scroll offset
        if (p[2] > 0) show_hint(help_text[p[2] - 1], p[0] * 64, p[1] * 64);
        return after_run::used_up_and_disabling;
    case 12:  // paint goal
        paint_mode = 1;
        painted_count = 0;
        goal_box(55, 56);
        return after_run::used_up_and_disabling;
    case 13:  // glyph goal of p0 glyphs
        glyph_mode = 1;
        glyph_total = p[0];
        glyph_done = 0;
        glyphs_taken = 0;
        goal_box(57, 58);
        return after_run::used_up_and_disabling;
    case 14:  // teleporter to (p2, p3), exit direction p4
        trigger_burst(p[0], p[1], 15);
        spawn_on_cell(a, kind_teleporter, p[2], p[3], p[4]);
        return after_run::used_up;
    case 15:  // magic bonus of type p2
        trigger_burst(p[0], p[1], 15);
        spawn_on_cell(a, kind_magic_bonus, p[2], 0, 0, [&](tentity& r) { r.param_d = p[2]; });
        return after_run::used_up_and_disabling;
    case 16:
        move_out(a);
        return after_run::used_up_and_disabling;
    default:  // 0 (used up), negative and unknown codes do nothing and stay as they are
        return after_run::repeats;
    }
}

}  // namespace

std::string action_fault(const tazione& a) {
    const auto& p = a.params;
    switch (a.action) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 15: case 16:
        if (!map_in_bounds(p[0], p[1])) return "cell " + cell_text(p[0], p[1]) + " off the map";
        break;
    case 4:
        if (!map_in_bounds(p[0], p[1])) return "cell " + cell_text(p[0], p[1]) + " off the map";
        if (p[2] < 0 || p[2] > max_creature_colour) return "colour " + str_from_int(p[2]);
        break;
    case 11:
        if (p[2] > 100) return "hint number " + str_from_int(p[2]);
        break;
    case 14:
        if (!map_in_bounds(p[0], p[1])) return "cell " + cell_text(p[0], p[1]) + " off the map";
        if (!map_in_bounds(p[2], p[3])) return "destination " + cell_text(p[2], p[3]) + " off the map";
        break;
    default:
        break;
    }
    return "";
}

int run_trigger_action(tentity& trigger, tazione& action) {
    const std::string fault = action_fault(action);
    if (!fault.empty()) {
        write_log("Trigger action " + str_from_int(action.action) + " dropped: " + fault);
        action.action = 0;
        return 0;
    }
    switch (run_code(action)) {
    case after_run::repeats:
        break;
    case after_run::used_up:
        action.action = 0;
        break;
    case after_run::used_up_and_disabling:
        action.action = 0;
        trigger.state = -1;
        break;
    }
    return 0;
}
