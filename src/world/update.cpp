#include "world/update.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/settings.h"
#include "widgets/effect_setup.h"
#include "widgets/particles.h"
#include "world/bonus.h"
#include "world/construct.h"
#include "world/creature.h"
#include "world/model.h"

namespace {

constexpr int generator_delay_mode0 = 1200;  // game mode 0 lets every generator wait this much longer
constexpr int ageing_ms = 500;               // a timed placed command fades over its last 500 ms

// Clock comparisons in 64 bits: level files may hold periods that would overflow an int.
bool clock_past(int now, long long since, long long ms) { return now > since + ms; }

// A clock value ms from now, kept within the int range for the same reason.
int clock_after(int now, long long ms) {
    return int(std::clamp<long long>(now + ms, INT32_MIN, INT32_MAX));
}

void draw(int image, double x, double y, int frame) {
    img_draw(rt_handle_resolve(image), x, y, frame);
}

void white() { gfx_set_color(255, 255, 255); }

// The screen point of an object's cell.
int screen_x(const tentity& e) { return e.cell_x * tile_size + scroll_x; }
int screen_y(const tentity& e) { return e.cell_y * tile_size + scroll_y; }

// Burst point of an object's cell, in map pixels (the particle layer adds the scroll offset).
int burst_x(const tentity& e) { return e.cell_x * 64 + 32; }
int burst_y(const tentity& e) { return e.cell_y * 64 + 32; }

// The animation most kinds share. Returns true when the frame changed.
bool animate(tentity& e, int now) {
    if (!clock_past(now, e.frame_time, e.frame_ms)) return false;
    if (++e.frame > e.last_frame) e.frame = e.loop_frame;
    e.frame_time = now;
    return true;
}

// The fixed colours of generators; other values leave the colour as it is.
void set_generator_colour(int colour) {
    switch (colour) {
    case 0: gfx_set_color(255, 255, 255); break;
    case 1: gfx_set_color(18, 67, 235); break;
    case 2: gfx_set_color(245, 67, 67); break;
    case 3: gfx_set_color(0, 192, 0); break;
    case 4: gfx_set_color(255, 255, 0); break;
    default: break;
    }
}

// The pulsing tint of OUTs and colour changers, one degree per frame (not per millisecond).
// Colours outside 0 to 4 keep the white every kind leaves behind. The renderer clamps to 0..255.
void pulse(tentity& e, int colour) {
    ++e.param_b;
    const int s = int(std::trunc(math_sin_deg(e.param_b) * 64.0));
    switch (colour) {
    case 0: gfx_set_color(255, 255, 255); break;
    case 1: gfx_set_color(s + 32, s + 32, 255); break;
    case 2: gfx_set_color(s + 192, 0, 0); break;
    case 3: gfx_set_color(0, s + 192, 0); break;
    case 4: gfx_set_color(255, 255, s + 32); break;
    default: break;
    }
}

// ---- kind 1: generator ----

void update_generator(tentity& g) {
    const int x = screen_x(g);
    const int y = screen_y(g);
    draw(commands_image, x, y, 6 - player_shape);
    set_generator_colour(g.param_b);
    draw(commands_image, x, y, g.param_a + 19);  // its direction, in its colour
    if (player_shape == 1) draw(shapes_image, x + 43, y + 32, g.param_b);

    const int now = sys_time_ms();
    const long long delay = (long long)g.param_c + (game_mode == 0 ? generator_delay_mode0 : 0);
    if (clock_past(now, g.timer, delay) && g.state != 2) {
        const int d = g.param_a == 5 ? math_random_int(1, 4) : g.param_a;
        // At the creature cap no creature comes, but the puff and the new period do.
        spawn_creature(g.cell_x, g.cell_y, d, g.param_b);
        spawn_emitter(fx_puff, burst_x(g), burst_y(g), 15, 125, 0, 0);
        g.timer = now;
    }
    white();
}

// ---- kind 2: OUT ----

void update_out(tentity& o) {
    const int x = screen_x(o);
    const int y = screen_y(o);
    draw(commands_image, x, y, player_shape == 0 ? 9 : 11);
    pulse(o, o.param_a);
    draw(commands_image, x, y, 12);  // the pulsing exit
    if (player_shape == 1) draw(shapes_image, x + 43, y + 30, o.param_a);
    white();
}

// ---- kind 3: teleporter ----

void update_teleporter(tentity& t) {
    draw(teleporter_image, screen_x(t), screen_y(t), t.frame);
    if (animate(t, sys_time_ms()) && ++t.param_d > 28) t.param_d = 25;
    // The mark on the destination cell.
    draw(shapes_image, t.param_a * tile_size + scroll_x + 12, t.param_b * tile_size + scroll_y + 12,
         t.param_d);
}

// ---- kind 4: trigger ----

void update_trigger(tentity& t) {
    if (t.state == -1) return;  // disabled: hidden, though creatures still meet it
    draw(commands_image, screen_x(t) + t.pos_x, screen_y(t) + t.pos_y, t.frame);
}

// ---- kind 5: accelerator ----

void update_accelerator(tentity& a) {
    draw(accelerator_image, screen_x(a), screen_y(a), a.frame);
    animate(a, sys_time_ms());
}

// ---- kind 6: colour changer ----

void update_colour_changer(tentity& c) {
    const int x = screen_x(c);
    const int y = screen_y(c);
    const int now = sys_time_ms();
    draw(commands_image, x, y, 10);  // the base
    pulse(c, c.param_a);
    if (player_shape == 0) {
        draw(commands_image, x, y, c.frame);
        animate(c, now);
    }
    if (player_shape == 1) {
        // The second look shows the colour's own symbol frames, b to b + 3.
        gfx_set_scale(1.4, 1.4);
        draw(shapes_image, x + 22, y + 18, c.frame);
        const int b = c.param_a * 4 + 5;
        if (clock_past(now, c.frame_time, 150)) {
            if (++c.frame > b + 3) c.frame = b;
            c.frame_time = now;
        }
        gfx_set_scale(1.0, 1.0);
    }
    white();
}

// ---- kind 7: special ----

void draw_special(const tentity& s) {
    if (s.param_a == 4) {  // wanderer, with its shadow
        gfx_set_alpha(0.5);
        draw(player_image, s.pos_x + scroll_x + 16, s.pos_y + scroll_y, 56);
        gfx_set_alpha(1.0);
        draw(enemy_image, s.pos_x + scroll_x, s.pos_y + scroll_y - 16, s.frame);
        return;
    }
    if (s.param_a == 10 && s.param_c == 1) {  // a taken glyph, greyed
        gfx_set_color(180, 180, 180);
        gfx_set_alpha(0.5);
    } else {
        white();
    }
    draw(enemy_image, screen_x(s), screen_y(s), s.frame);
    gfx_set_alpha(1.0);
}

// An arrow that turns by itself draws a new direction every period (it may draw the old one).
void turn_arrow(tentity& s, int now) {
    if (!clock_past(now, s.timer, s.param_c)) return;
    if (s.param_d == 1) {
        s.param_b = math_random_int(1, 4);
        s.frame = s.loop_frame = (s.param_b - 1) * 4;
        s.last_frame = (s.param_b - 1) * 4 + 3;
        s.frame_ms = 425;
    }
    s.timer = now;
}

// A toggle trap switches after its period, then waits its delay on top of the next period.
void switch_toggle_trap(tentity& s, int now) {
    if (!clock_past(now, s.timer, s.param_c)) return;
    s.param_d = 1 - s.param_d;
    if (s.param_d == 1) {  // on: deadly
        s.frame = 24;
        s.last_frame = s.loop_frame = 28;
    } else {
        s.frame = 29;
        s.last_frame = s.loop_frame = 31;
    }
    s.timer = clock_after(now, s.param_b);
}

// True when the wanderer cannot leave its cell in any of the four directions.
bool shut_in(const tentity& s) {
    for (int d = 1; d <= 4; ++d)
        if (cell_blocked(s.cell_x, s.cell_y, dir_dx[d], dir_dy[d]) == 0) return false;
    return true;
}

// A wanderer steps by its speed at most once per frame, once its step time has passed; on reaching
// a cell it draws directions until the cell ahead is on the map and not a hole.
void walk_wanderer(tentity& s, int now) {
    if (!clock_past(now, s.move_time, s.move_ms)) return;
    s.progress += float(s.speed);
    if (s.progress >= float(tile_size) / wander_factor) {
        if (shut_in(s)) {
            // Shut in on all four sides it would draw for ever: it stands still on its cell
            // instead, and sets off again once a neighbour opens.
            s.step_x = 0;
            s.step_y = 0;
        } else {
            while ((s.step_x == 0 && s.step_y == 0) ||
                   cell_blocked(s.cell_x, s.cell_y, s.step_x, s.step_y) == 1) {
                s.param_b = math_random_int(1, 4);
                s.step_x = dir_dx[s.param_b];
                s.step_y = dir_dy[s.param_b];
            }
        }
        s.pos_x = float(s.cell_x * tile_size + 12);
        s.pos_y = float(s.cell_y * tile_size + 12);
        s.cell_x += s.step_x;
        s.cell_y += s.step_y;
        s.progress = 0.0f;
    }
    s.pos_x += float(s.step_x * s.speed) * wander_factor;
    s.pos_y += float(s.step_y * s.speed) * wander_factor;
    s.move_time = now;
}

void update_special(tentity& s) {
    const int now = sys_time_ms();
    if (s.state != -1) draw_special(s);
    animate(s, now);  // also while hidden
    switch (s.param_a) {
    case 0: turn_arrow(s, now); break;
    case 2: switch_toggle_trap(s, now); break;
    case 4: walk_wanderer(s, now); break;
    default: break;  // the timed trap, hazard, glyph and decorations only animate
    }
    white();
}

// ---- kind 200: placed command ----

void update_placed_command(tentity& p) {
    white();
    gfx_set_blend(3);
    const int x = screen_x(p);
    const int y = screen_y(p);
    // Out of view a placed command is neither drawn nor tested nor aged.
    if (p.state <= 0 || !(x > -74 && x < 704 && y > -74 && y < 554)) return;

    gfx_set_scale(p.scale_x, p.scale_y);
    gfx_set_alpha(p.param_a / 100.0);
    draw(commands_image, x + p.pos_x, y + p.pos_y, p.param_d - 1);
    const int tile = floor_tile(p.cell_x, p.cell_y);
    if (tile == 0 || tile == 6) p.state = -1;  // a hole or a clearing floor takes it away

    if (p.lifetime > 0) {
        const int now = sys_time_ms();
        if (clock_past(now, p.timer, (long long)p.lifetime - ageing_ms)) {
            // Its last moments: it grows, drifts up and left and fades.
            p.scale_x += 0.05f;
            p.scale_y += 0.05f;
            p.pos_x -= 2.0f;
            p.pos_y -= 2.0f;
            p.param_a -= 4;
        }
        // The clock bar under it, emptying as its time runs out.
        draw(commands_image, x, y + 60, 14);
        gfx_set_color(200, 20, 20);
        gfx_set_alpha(1.0);
        const double left = double(p.lifetime) - (double(now) - p.timer);
        gfx_fill_rect(x + 4, y + 63, left / p.lifetime * (tile_size - 8), 5.0);
        white();
        gfx_set_alpha(1.0);
        if (clock_past(now, p.timer, p.lifetime)) p.state = -1;
        gfx_set_scale(1.0, 1.0);
    }
}

// ---- kind 8: magic bonus ----

void update_magic_bonus(const tentity& b) {
    if (b.state <= 0) return;  // taken: stays in the lists, not drawn
    gfx_set_alpha(1.0);
    white();
    gfx_set_blend(3);
    draw(bonus_image, screen_x(b) + 32, screen_y(b) + 32, b.frame);  // the picture's handle is its centre
}

// ---- removal of what is gone ----

void remove_if_gone(tentity& e) {
    if (e.state != -1) return;
    if (e.kind == kind_placed_command) {
        write_log("\xe8 un comando...");
        spawn_emitter(fx_puff, burst_x(e), burst_y(e), 15, 125, 0, 0);
        // An expired timed command hands its insertion place back; the unlink then keeps every
        // cursor off the link that leaves.
        move_cursors_for_expired_command(e);
        unlink_entity(e);
    } else if (e.kind == kind_creature) {
        unlink_entity(e);
    }
    // Every other kind keeps its list places, hidden or inert.
}

}  // namespace

int update_entities() {
    white();
    pending_creature_change = 0;

    // The next link is taken only after the object has acted, so that everything added behind
    // it meanwhile is visited in this same walk, also when it was the last object (a generator at
    // the end of the list: its new creature makes its first step now). A link taken out of the
    // list still leads on, and links whose object is gone are skipped.
    for (tentity_link link = entity_list->first_link(); link; link = link->next_link()) {
        const tentity_ref e = link->value;
        if (!e) continue;
        bool may_remove = true;
        switch (e->kind) {
        case kind_generator: update_generator(*e); break;
        case kind_out: update_out(*e); break;
        case kind_teleporter: update_teleporter(*e); break;
        case kind_trigger: update_trigger(*e); break;
        case kind_accelerator: update_accelerator(*e); break;
        case kind_colour_changer: update_colour_changer(*e); break;
        case kind_special: update_special(*e); break;
        case kind_placed_command: update_placed_command(*e); break;
        case kind_magic_bonus: update_magic_bonus(*e); break;
        case kind_creature: may_remove = creature_step(*e); break;  // false after a hole
        default: continue;  // any other kind is skipped
        }
        if (may_remove) remove_if_gone(*e);
    }

    if (pending_creature_change != 0) run_pending_change();

    // Creatures sink behind the objects above them, so they are drawn in order of pixel y.
    list_sort(*entity_list, 1);
    list_sort(*creature_list, 1);
    return 0;
}
