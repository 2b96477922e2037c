#include "world/tokens.h"

#include <array>
#include <memory>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "widgets/effect_setup.h"
#include "widgets/particles.h"
#include "widgets/text.h"
#include "world/construct.h"
#include "world/model.h"

namespace {

constexpr int kind_bridge = 5;

// Balancing of a longer bar: no kind may fill more than half of it. Every queued token that
// pushes its kind's count past half is dealt a new random arrow; the counts are not corrected
// for the new kind, so every later token of the same old kind is dealt again too.
void balance_queue(int queued) {
    std::array<int, 6> seen{};
    for (TListCursor<tcommand> cur(*command_list); auto token = cur.next();) {
        // Kinds outside 1..5 never reach the bar; count them as nothing rather than overrun.
        const int kind = token->kind >= 0 && token->kind <= 5 ? token->kind : 0;
        seen[kind] += 1;
        if (seen[kind] > queued / 2) {
            token->kind = math_random_int(1, 4);
            token->shown_kind = token->kind;
        }
    }
}

// The slot of the bar whose hit zone holds screen x, or -1.
int slot_under(int px) {
    int slot = 0;
    for (TListCursor<tcommand> cur(*command_list); cur.next(); ++slot) {
        const int left = bar_slot_left + bar_slot_width * slot;
        if (px > left && px < left + bar_slot_hit) return slot;
    }
    return -1;
}

// Hover and taking, while the pointer is over the bar.
void handle_bar_zone(int px) {
    const int hovered = slot_under(px);
    int slot = 0;
    for (TListCursor<tcommand> cur(*command_list); auto token = cur.next(); ++slot)
        token->scale = slot == hovered ? 0.7f : 0.5f;

    if (inp_button_held(1) != 1) return;
    if (held_token && list_count(*command_list) < bar_return_below) {
        list_append(*command_list, held_token);
        held_token = nullptr;
    }
    // Slots are 48 px apart and their zones 32 px wide, so at most one token matches. A token
    // still held here (the bar was too full to take it back) is dropped.
    const int taken = slot_under(px);
    if (taken >= 0) {
        slot = 0;
        for (TListCursor<tcommand> cur(*command_list); auto token = cur.next(); ++slot) {
            if (slot != taken) continue;
            cur.current_link()->remove();
            held_token = token;
            break;
        }
    }
    // The press is used up: it neither repeats next frame nor counts as a click on the board.
    inp_clear_mouse();
}

// A placed arrow needs a cell that no board object claims. A glyph frees its cell again, so
// only the objects after the last glyph of the cell decide. Creatures and placed commands never
// block: a second command may go on a cell that holds one.
bool cell_taken(int cx, int cy) {
    bool blocked = false;
    for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();) {
        if (e->cell_x != cx || e->cell_y != cy) continue;
        if (e->kind >= 1 && e->kind <= 10 && e->state > 0) blocked = true;
        if (e->kind == kind_special && e->param_a == 10) blocked = false;
    }
    return blocked;
}

// The click that puts the held token down on cell (cx, cy).
void place_held_token(int cx, int cy) {
    const int tile = map_cell(cx, cy, 0).tile;
    if (held_token->kind == kind_bridge && tile == 0) {
        map_cell(cx, cy, 0).tile = 9;
        spawn_emitter(fx_destroy, cx * 64 + 32, cy * 64 + 32, 5, 125, 0, 0);
        held_token = nullptr;
        play_sound(wrong_sound, -1);
        return;
    }
    if (held_token->kind >= 1 && held_token->kind <= 4 && tile != 0) {
        if (cell_taken(cx, cy)) {
            play_sound(wrong_sound, -1);
            return;
        }
        const int lifetime = held_token->timed == 1 ? timed_command_ms : -1;
        const int kind = held_token->kind;
        held_token = nullptr;
        new_placed_command(cx, cy, kind, lifetime);
    }
    // An arrow on a hole or a bridge on floor: nothing happens and the token stays held.
}

}  // namespace

int add_command_token(int kind) {
    const int queued = list_count(*command_list);
    if (queued > bar_refuse_above && kind != kind_bridge) return 0;

    auto token = std::make_shared<tcommand>();
    const int draw = math_random_int(1, 10);
    if (draw > 8 && queued > 4) token->timed = 1;
    token->kind = kind;
    token->shown_kind = kind;
    token->scale = 0.5f;
    if (kind == kind_bridge) token->timed = 0;

    token_added_effect(0);
    if (queued > 4) balance_queue(queued);
    list_append(*command_list, token);
    return 0;
}

int token_added_effect(int flag) {
    if (flag != 0) return 0;
    // The bar does not scroll, but the particle layer is drawn at the scroll offset.
    const int slot = list_count(*command_list);
    spawn_emitter(fx_token_added, slot * bar_slot_width - scroll_x, screen_height - 40 - scroll_y, 8, 125, 0, 0);
    return 0;
}

int draw_command_bar() {
    gfx_set_blend(3);
    gfx_set_color(255, 255, 255);
    img_draw(rt_handle_resolve(command_bar_image), 0, screen_height - 80, 0);

    TImageRef icons = rt_handle_resolve(comandi_image);
    int slot = 0;
    for (TListCursor<tcommand> cur(*command_list); auto token = cur.next(); ++slot) {
        gfx_set_scale(token->scale, token->scale);
        img_draw(icons, bar_slot_left + bar_slot_width * slot, screen_height - 60, token->shown_kind);
        if (token->timed == 1) img_draw(icons, 16 + bar_slot_width * slot, screen_height - 60, 6);
    }
    gfx_set_scale(1, 1);
    gfx_set_alpha(1);

    // The refresh runs whichever screen draws the bar, the frozen redraws included.
    if (list_count(*command_list) >= bar_refresh_count && sys_time_ms() > bar_refresh_time + bar_refresh_interval) {
        if (auto first = command_list->first_link()) first->remove();
        add_command_token(math_random_int(1, 4));
        bar_refresh_time = sys_time_ms();
    }

    gfx_set_scale(1, 1);
    draw_text(lang_text[12] + " " + str_from_int(current_level), 400, screen_height - 60, 0, 1);
    draw_text(lang_text[13] + " " + str_from_int(score), 400, screen_height - 40, 0, 1);

    TImageRef charge = rt_handle_resolve(player_image);
    for (int i = 1; i <= accelerator_charges; ++i) img_draw(charge, 510 + 18 * i, screen_height - 63, 57);
    return 0;
}

int handle_pointer() {
    const int px = inp_pointer_x();
    const int py = inp_pointer_y();
    TImageRef hand = rt_handle_resolve(hand_image);

    gfx_set_blend(3);
    gfx_set_alpha(0.5);
    gfx_set_color(60, 60, 60);
    img_draw(hand, px + 12, py + 12, 0);
    gfx_set_color(255, 255, 255);
    gfx_set_alpha(1);
    if (held_token) img_draw(rt_handle_resolve(commands_image), px - 32, py - 32, held_token->shown_kind - 1);
    img_draw(hand, px, py, 0);

    if (py > bar_zone_top) handle_bar_zone(px);

    // Integer division truncates toward zero; a pointer off the map aims at its nearest edge cell.
    int cx = (px - scroll_x) / 64;
    int cy = (py - scroll_y) / 64;
    if (cx > map_width - 1) cx = map_width - 1;
    if (cx < 0) cx = 0;
    if (cy > map_height - 1) cy = map_height - 1;
    if (cy < 0) cy = 0;

    // The click count is read in every frame, so a click made while nothing is held is used up.
    const int clicked = inp_button_clicks(1);
    // Before the first level there is no cell to put anything on.
    if (clicked != 0 && held_token && map_in_bounds(cx, cy)) place_held_token(cx, cy);
    return 0;
}
