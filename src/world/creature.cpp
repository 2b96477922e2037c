#include "world/creature.h"

#include <cmath>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "widgets/effect_setup.h"
#include "widgets/particles.h"
#include "world/bonus.h"
#include "world/model.h"
#include "world/triggers.h"

int accel_sound_time = 0;

namespace {

constexpr float cell_length = 64.0f;        // progress that ends a step from one cell to the next
constexpr int sprite_inset = 12;            // a centred creature stands at cell * tile_size + 12
constexpr int speed_limit = 4;              // the movement never goes faster
constexpr int accelerator_limit = 16;       // an accelerator doubles the speed up to this
constexpr int accel_sound_spacing = 150;    // ms between two starts of the accelerator sound

// Burst points are in map pixels at the middle of a cell; the particle layer adds the scroll.
int burst_x(int cell_x) { return cell_x * 64 + 32; }
int burst_y(int cell_y) { return cell_y * 64 + 32; }

// Clock comparisons in 64 bits: level files may hold periods that would overflow an int.
bool clock_past(int now, long long since, long long ms) { return now > since + ms; }

void draw(int image, double x, double y, int frame) {
    img_draw(rt_handle_resolve(image), x, y, frame);
}

void set_step(tentity& creature, int direction) {
    creature.step_x = dir_dx[direction];
    creature.step_y = dir_dy[direction];
}

bool centred_on(const tentity& creature, const tentity& object, int cell_x, int cell_y) {
    return object.cell_x == cell_x && object.cell_y == cell_y && creature.progress == 0.0f;
}

void raise_counter(int colour) {
    // Only the five colours have goal records; any other colour counts for none.
    if (colour >= 0 && colour <= 4) ++tlimit_table[colour].counter;
}

// ---- 1: drawing, with shadow, body and eyes ----

bool in_drawing_window(const tentity& creature) {
    // Fixed numbers, also in the 800x600 mode.
    const int x = creature.cell_x * tile_size + scroll_x;
    const int y = creature.cell_y * tile_size + scroll_y;
    return x > -74 && x < 714 && y > -74 && y < 554;
}

void draw_creature(tentity& creature) {
    if (creature.state <= 0 || !in_drawing_window(creature)) return;
    const float x = creature.pos_x + float(scroll_x);
    const float y = creature.pos_y + float(scroll_y);

    gfx_set_color(255, 255, 255);
    gfx_set_blend(3);
    gfx_set_alpha(0.5);
    draw(player_image, x + 2, y + 7, 56);  // the shadow

    // The body animation only runs while the creature is drawn.
    const int now = sys_time_ms();
    if (clock_past(now, creature.frame_time, creature.frame_ms)) {
        if (++creature.frame > creature.last_frame) creature.frame = creature.loop_frame;
        if (++creature.param_a > 2) creature.param_a = 0;  // the blink counter
        creature.frame_time = now;
    }

    gfx_set_alpha(1.0);
    draw(player_image, x + 2, y - 5, creature.frame + 8 * creature.param_d);

    // A creature walking up shows no eyes. One made walking up starts with a blink counter far
    // above 2 until its first animation step; if it turns before that step, its eyes frame would
    // lie past the picture, so no eyes are drawn until the counter is back in 0..2.
    if (creature.step_y >= 0 && creature.param_a >= 0 && creature.param_a <= 2) {
        const int eyes = creature.step_x < 0 ? 45 : creature.step_x == 0 ? 48 : 51;
        draw(player_image, x + 2, y - 5, eyes + creature.param_a);
    }
    // Blend 3 stays set for the objects after the creature.
}

// ---- 2: painting, in every frame and whether centred or not ----

void paint_cell(const tentity& creature) {
    if (paint_mode != 1 || !map_in_bounds(creature.cell_x, creature.cell_y)) return;
    tmappa& cell = map_cell(creature.cell_x, creature.cell_y, 0);
    if (cell.painted == 0 && cell.tile != 0 && cell.tile != 6) {
        cell.painted = 1;
        ++painted_count;
    }
}

// ---- 3: holes ----

// True when the creature falls: it is lost and its step ends at once for this frame. A cell off
// the map (a teleporter leading off the map) counts as a hole, so such a creature is lost there.
bool fall_into_hole(tentity& creature) {
    if (floor_tile(creature.cell_x, creature.cell_y) != 0 || creature.state <= 0) return false;
    kill_creature(int(creature.pos_x + 32.0f), int(creature.pos_y + 32.0f), creature, 1);
    return true;
}

// ---- 4 to 8: the centred checks ----

// 4: every teleporter on the cell sends the creature to its destination.
void meet_teleporters(tentity& creature, int cell_x, int cell_y) {
    for (TListCursor<tentity> cur(*teleporter_list); auto t = cur.next();) {
        if (!centred_on(creature, *t, cell_x, cell_y)) continue;
        int d = t->param_c;
        play_sound(teleporter_sound, -1);
        if (d >= 1 && d <= 4) {
            set_step(creature, d);
        } else if (d == 5) {
            d = math_random_int(1, 4);
            play_sound(teleporter_sound, -1);
            set_step(creature, d);
        }  // any other exit direction keeps the creature's step, and is stored as its code
        creature.param_c = d;
        const int from_x = creature.cell_x;
        const int from_y = creature.cell_y;
        creature.cell_x = t->param_a;
        creature.cell_y = t->param_b;
        creature.pos_x = float(creature.cell_x * tile_size + sprite_inset);
        creature.pos_y = float(creature.cell_y * tile_size + sprite_inset);
        spawn_emitter(fx_teleport, burst_x(from_x), burst_y(from_y), 20, 125, 0, 0);
        spawn_emitter(fx_teleport, burst_x(creature.cell_x), creature.cell_y * 64 + 2, 20, 125, 0, 0);
    }
}

// 5: a placed command turns the creature and stays on the board.
void meet_placed_commands(tentity& creature, int cell_x, int cell_y) {
    for (TListCursor<tentity> cur(*placed_list); auto p = cur.next();) {
        if (p->state <= 0 || !centred_on(creature, *p, cell_x, cell_y)) continue;
        const int k = p->param_d;
        if (k >= 1 && k <= 4) set_step(creature, k);
        creature.param_c = k;
    }
}

// 6: a trigger is pressed and runs its actions, whatever its own state.
void meet_triggers(tentity& creature, int cell_x, int cell_y) {
    for (TListCursor<tentity> cur(*trigger_list); auto t = cur.next();) {
        if (!centred_on(creature, *t, cell_x, cell_y)) continue;
        if (t->frame == 7) t->frame = t->last_frame = t->loop_frame = 8;  // the pressed picture
        for (size_t i = 0; i < t->actions.size(); ++i) {
            tazione_ref action = t->actions[i];
            if (action) run_trigger_action(*t, *action);
        }
    }
}

void meet_accelerator(tentity& creature) {
    creature.speed = creature.speed >= accelerator_limit / 2 ? accelerator_limit : creature.speed * 2;
    const int now = sys_time_ms();
    if (clock_past(now, accel_sound_time, accel_sound_spacing)) {
        play_sound(accelerator_sound, -1);
        accel_sound_time = now;
    }
}

void meet_arrow(tentity& creature, tentity& arrow) {
    int d = arrow.param_b;
    if (d == 5) {
        d = math_random_int(1, 4);
        arrow.param_b = d;  // from now on the arrow points this way for every creature
    }
    creature.param_c = d;
    // Any other value (0: a rotating arrow before its first turn) lets the creature pass straight.
    if (d >= 1 && d <= 4) set_step(creature, d);
}

// A deadly special. Two of them on one cell (a wanderer on a hazard) cost the creature once: a
// creature already lost is not lost again, so its counters, sound and burst come once.
void meet_deadly(tentity& creature, int cell_x, int cell_y) {
    if (creature.state > 0) kill_creature(cell_x, cell_y, creature, 0);
}

void meet_glyph(tentity& glyph) {
    // Only the next glyph of the sequence counts; one taken before has a lower number by then.
    if (glyphs_taken + 1 != glyph.param_b) return;
    ++glyphs_taken;
    glyph.param_c = 1;
    spawn_emitter(fx_sparkle, burst_x(glyph.cell_x), burst_y(glyph.cell_y), 15, 125, 0, 0);
    // The glyph row sits at a fixed screen point; the particle layer adds the scroll offset back.
    spawn_emitter(fx_glyph, glyphs_taken * 32 + 44 - scroll_x, 22 - scroll_y, 3, 125, 0, 0);
    play_sound(glyph_sound, -1);
    if (glyphs_taken >= glyph_total) {
        glyph_done = 1;
        play_sound(sequence_ok_sound, -1);
    }
}

void meet_special_of_subtype(tentity& creature, tentity& special, int cell_x, int cell_y) {
    switch (special.param_a) {
    case 0:  // arrow
        meet_arrow(creature, special);
        break;
    case 1:  // timed trap: deadly in frames 18, 19 and 20
        if (special.frame > 17 && special.frame < 21) meet_deadly(creature, cell_x, cell_y);
        break;
    case 2:  // toggle trap: deadly while on
        if (special.param_d == 1) meet_deadly(creature, cell_x, cell_y);
        break;
    case 3:  // static hazard
    case 4:  // wanderer
        meet_deadly(creature, cell_x, cell_y);
        break;
    case 10:
        meet_glyph(special);
        break;
    default:  // decorations harm nothing
        break;
    }
}

// 7: accelerators, colour changers, specials and magic bonuses. The walk goes on after a loss.
void meet_specials(tentity& creature, int cell_x, int cell_y) {
    for (TListCursor<tentity> cur(*special_list); auto s = cur.next();) {
        if (s->state == -1 || !centred_on(creature, *s, cell_x, cell_y)) continue;
        switch (s->kind) {
        case kind_accelerator:
            meet_accelerator(creature);
            break;
        case kind_colour_changer:
            creature.param_d = s->param_a;
            break;
        case kind_special:
            meet_special_of_subtype(creature, *s, cell_x, cell_y);
            break;
        case kind_magic_bonus:
            take_magic_bonus(creature, *s);
            break;
        default:
            break;
        }
    }
}

// 8: an OUT of the creature's colour, or a white one, saves it.
void meet_outs(tentity& creature, int cell_x, int cell_y) {
    for (TListCursor<tentity> cur(*out_list); auto o = cur.next();) {
        if (!centred_on(creature, *o, cell_x, cell_y)) continue;
        exit_reached = 1;  // whatever the colours: the creature cap applies from now on
        // A creature is saved once: a second OUT on the same cell (one moved there) only sets
        // exit_reached, so creature_count and the counters move once per creature.
        if (creature.state <= 0) continue;
        const int colour = o->param_a;
        if (colour != 0 && colour != creature.param_d) continue;  // walks on across it
        if (colour == 0) raise_counter(creature.param_d);         // a white OUT counts both
        --creature_count;
        play_sound(go_sound, -1);
        creature.state = -1;
        creature.left_board = 1;
        raise_counter(colour);
        spawn_emitter(fx_arrived, burst_x(cell_x), burst_y(cell_y), 12, 1, 0, 0);
    }
}

// ---- 9: movement ----

void move_creature(tentity& creature) {
    if (creature.speed > speed_limit) creature.speed = speed_limit;
    const float step = float(creature.speed) * frame_step;
    creature.pos_x += float(creature.step_x) * step;
    creature.pos_y += float(creature.step_y) * step;
    creature.progress += step;
    if (creature.progress < cell_length) return;

    // The next cell is reached: the excess is dropped and the creature snaps to its centre.
    creature.progress = 0.0f;
    creature.cell_x += creature.step_x;
    creature.cell_y += creature.step_y;
    if (creature.cell_x < 0 || creature.cell_y < 0 || creature.cell_x > map_width - 1 ||
        creature.cell_y > map_height - 1) {
        // No walls: the creature walked off the map, and the burst stands on the cell beyond.
        kill_creature(creature.cell_x, creature.cell_y, creature, 0);
    }
    creature.pos_x = float(creature.cell_x * tile_size + sprite_inset);
    creature.pos_y = float(creature.cell_y * tile_size + sprite_inset);
}

// Steps 4 to 8, the centred checks. Each runs only while the creature is on the board, so one
// saved or lost in a step skips the later ones. The cell is read again before the placed
// commands, so that a teleported creature meets what stands at its destination in the same
// frame, and again before the specials.
void meet_objects_on_cell(tentity& creature) {
    int cell_x = creature.cell_x;
    int cell_y = creature.cell_y;
    if (creature.state > 0) meet_teleporters(creature, cell_x, cell_y);       // 4
    cell_x = creature.cell_x;
    cell_y = creature.cell_y;
    if (creature.state > 0) meet_placed_commands(creature, cell_x, cell_y);   // 5
    if (creature.state > 0) meet_triggers(creature, cell_x, cell_y);          // 6
    cell_x = creature.cell_x;
    cell_y = creature.cell_y;
    if (creature.state > 0) meet_specials(creature, cell_x, cell_y);          // 7
    if (creature.state > 0) meet_outs(creature, cell_x, cell_y);              // 8
}

}  // namespace

bool creature_step(tentity& creature) {
    draw_creature(creature);                                     // 1
    paint_cell(creature);                                        // 2
    if (fall_into_hole(creature)) return false;                  // 3
    // Only a centred creature meets anything, and nothing met moves it off its centre, so a
    // creature between two cells skips the five walks.
    if (creature.progress == 0.0f) meet_objects_on_cell(creature);  // 4 to 8
    if (creature.state > 0) move_creature(creature);             // 9
    return true;
}

int kill_creature(int x, int y, tentity& creature, int pixel_flag) {
    play_sound(destroy_sound, -1);
    if (pixel_flag == 1)
        spawn_emitter(fx_destroy, x, y, 5, 200, 0, 0);
    else
        spawn_emitter(fx_destroy, burst_x(x), burst_y(y), 5, 200, 0, 0);
    ++creatures_lost;

    // The loss goes to the creature's own colour when that colour has a goal; in game mode 1 a
    // colour already done takes it as well, and then every active colour pays too. A colour
    // without a record (no OUT of it, or a colour outside 0 to 4) makes every active colour pay.
    const int colour = creature.param_d;
    bool matched = false;
    if (colour >= 0 && colour <= 4) {
        tlimit& own = tlimit_table[colour];
        if (own.active != 0) {
            --own.counter;
            matched = true;
        }
        if (game_mode == 1 && own.active != 0 && own.done != 0) matched = false;
    }
    if (!matched)
        for (tlimit& record : tlimit_table)
            if (record.active != 0) --record.counter;

    --creature_count;
    creature.state = -1;
    creature.left_board = 1;
    return 0;
}
