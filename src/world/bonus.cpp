#include "world/bonus.h"

#include "platform/handles.h"
#include "platform/list.h"
#include "platform/math.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "widgets/effect_setup.h"
#include "widgets/particles.h"
#include "world/construct.h"
#include "world/tokens.h"

int pending_creature_change = 0;

namespace {

enum : int { change_none = 0, change_clone = 1, change_reversed_clone = 2, change_reverse = 3 };

// The creature-changing bonuses do something only on the levels above this one.
constexpr int change_levels_above = 25;

// The token kind of a bridge (1 to 4 are the arrows).
constexpr int bridge_token = 5;

int cell_centre(int cell) { return cell * 64 + 32; }

void small_trigger_burst(const tentity& e) {
    spawn_emitter(fx_trigger, cell_centre(e.cell_x), cell_centre(e.cell_y), 11, 125, 0, 0);
}

// Notes a creature change for after the walk; below the levels that allow it nothing happens
// and the bonus shows no banner. Returns whether it was noted.
bool note_change(int change) {
    if (current_level <= change_levels_above) return false;
    pending_creature_change = change;
    return true;
}

// Every goal record in play scaled by a single-precision factor, truncated toward zero. The
// product is taken in double precision, so the factor's rounding shows: 0.9f is a hair below 0.9
// and turns 10 into 8, while 1.1f is a hair above 1.1 and turns 10 into 11. A product rounded
// back to single precision would give 9 for the first.
void scale_active_counters(float factor) {
    for (tlimit& record : tlimit_table)
        if (record.active != 0) record.counter = int(double(record.counter) * double(factor));
}

// Removes every placed command from the board.
void clear_placed_commands() {
    for (TListCursor<tentity> cur(*placed_list); auto command = cur.next();) {
        small_trigger_burst(*command);
        unlink_entity(*command);  // keeps the cursors off the links that leave
    }
    list_clear(*placed_list);
    // The next object made goes behind the last OUT again.
    insert_cursor = nullptr;
}

// The effect of a bonus type; returns whether it shows its banner.
bool apply_effect(int type) {
    switch (type) {
    case 1:  // everything slows to half, but never to a standstill
        for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();) {
            e->speed /= 2;
            if (e->speed == 0) e->speed = 1;
        }
        return true;
    case 2:
        add_command_token(math_random_int(1, 4));
        return true;
    case 3: {  // the queue refilled with as many new random arrows; a held token stays held
        const int queued = list_count(*command_list);
        list_clear(*command_list);
        for (int i = 0; i < queued; ++i) add_command_token(math_random_int(1, 4));
        return true;
    }
    case 4:  // every OUT turns white and so accepts every colour
        for (TListCursor<tentity> cur(*out_list); auto out = cur.next();) {
            out->param_a = 0;
            small_trigger_burst(*out);
        }
        return true;
    case 5:
        clear_placed_commands();
        return true;
    case 6:
        add_command_token(bridge_token);
        return true;
    case 7:
        return note_change(change_reverse);
    case 8:
        score = math_add_saturated(score, 150 * math_random_int(1, 3));
        return true;
    case 9:
        ++lives;
        return true;
    case 10:  // everything doubles its speed, up to 4
        for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();)
            e->speed = e->speed > 2 ? 4 : e->speed * 2;
        return true;
    case 11:
        return true;
    case 14:
        return note_change(change_clone);
    case 15:
        return note_change(change_reversed_clone);
    case 16:
        scale_active_counters(0.9f);
        return true;
    case 17:
        scale_active_counters(1.1f);
        return true;
    default:  // 12, 13 and unknown types: nothing, not even a banner
        return false;
    }
}

// The reversed direction code; a code without a reversal (not 1 to 4) takes the one computed
// last in this pending step, which starts at 0 (standing still).
int reversed_code(int code, int& last_reversed) {
    static const int reversal[5] = {0, 3, 4, 1, 2};
    if (code >= 1 && code <= 4) last_reversed = reversal[code];
    return last_reversed;
}

void set_step(tentity& creature, int code) {
    creature.step_x = dir_dx[code];
    creature.step_y = dir_dy[code];
}

}  // namespace

int take_magic_bonus(tentity& creature, tentity& bonus) {
    (void)creature;  // every effect acts on the board, not on the creature that took the bonus
    spawn_emitter(fx_magic_pick, cell_centre(bonus.cell_x), cell_centre(bonus.cell_y), 11, 125, 0, 0);
    play_sound(magic1_sound, -1);
    bonus.state = -1;

    const int type = bonus.param_d;
    if (apply_effect(type) && fx_magic_banner) {
        // The banner rises and grows at a fixed board point, so it moves with the scroll offset.
        fx_magic_banner->set_image(rt_handle_resolve(bonus_image), type);
        spawn_emitter(fx_magic_banner, 320, 200, 1, 1500, 0, 0);
    }
    return 0;
}

int run_pending_change() {
    const int change = pending_creature_change;
    pending_creature_change = change_none;
    if (change == change_none) return 0;

    // Creatures made here are not in the copy and so are not cloned again.
    TListRef<tentity> creatures = list_copy(*creature_list);
    int last_reversed = 0;

    if (change == change_clone || change == change_reversed_clone) {
        for (TListCursor<tentity> cur(*creatures); auto c = cur.next();) {
            int direction = c->param_c;
            int colour = c->param_d;
            if (change == change_reversed_clone) {
                direction = reversed_code(c->param_c, last_reversed);
                colour = math_random_int(0, 4);
            }
            // A clone refused by the creature cap is simply not made.
            if (tentity_ref clone = spawn_creature(c->cell_x, c->cell_y, direction, colour))
                clone->speed = c->speed;
        }
    } else if (change == change_reverse) {
        for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();) {
            if (e->kind != kind_creature) continue;
            e->progress = 0.0f;
            e->pos_x = float(e->cell_x * tile_size + 12);
            e->pos_y = float(e->cell_y * tile_size + 12);
            e->param_c = reversed_code(e->param_c, last_reversed);
            set_step(*e, e->param_c);
        }
    }

    play_sound(magic41_sound, -1);
    list_clear(*creatures);
    return 0;
}

int random_map_event() {
    const int x = math_random_int(1, map_width - 2);
    const int y = math_random_int(1, map_height - 2);
    // A hole (or, on a map too small for a ring, a cell off the map) gets nothing.
    if (floor_tile(x, y) == 0) return 0;

    const int type = math_random_int(1, 17);
    if ((type == 5 || type == 7 || type == 15 || type == 16) && current_level < 25) return 0;
    if (type == 12 || type == 13) return 0;

    tentity_ref record = make_entity(x, y, kind_magic_bonus, type, 0, 0);
    record->param_d = type;
    spawn_entity(kind_magic_bonus, *record);
    spawn_emitter(fx_token_added, cell_centre(x), cell_centre(y), 5, 500, 0, 0);
    return 0;
}
