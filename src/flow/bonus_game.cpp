/*
 * Runs one bonus round as a blocking loop with its own drawing, input and clock checks. The
 * sprites are kept in the shared entity_list, while the round's occupancy grid records which cells
 * they hold; placing a sprite updates both, and removing one must undo both. The list is emptied
 * before the round and again after it, so no entity crosses between the levels and the bonus game.
 * The round's counts become a percentage, and that becomes points, only once the loop has ended.
 */
#include "flow/bonus_game.h"

#include <algorithm>
#include <string>

#include "flow/resets.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "widgets/effect_setup.h"
#include "widgets/particles.h"
#include "widgets/text.h"
#include "world/model.h"

namespace {

constexpr int cell_px = 32;
// Sprites do not use this value: row 1 puts a sprite at 1 * 32 + 60 = 92, four pixels above its
// cell.
constexpr int board_top = 96;
constexpr int place_interval_ms = 50;
constexpr int sprite_frame_ms = 125;
constexpr int sprite_last_frame = 6;
constexpr int shadow_frame = 56;
constexpr int frames_per_colour = 8;
constexpr int alarm_ms = 3000;
constexpr int points_per_percent = 10;

// Coordinates count from 1, so index 0 of each direction stays unused. On a 5 x 5 board the grid
// has 36 entries and cell (5, 5) is entry 35, the last. Nothing is checked here; callers must pass
// coordinates within the board.
int& occupancy_at(tbonus_round& round, int x, int y) {
    return round.occupancy[static_cast<size_t>(x) * (round.board_size + 1) + y];
}

// A cell outside the board never counts as taken (a sprite always stands on its own board).
void free_cell(tbonus_round& round, int x, int y) {
    if (x < 1 || y < 1 || x > round.board_size || y > round.board_size) return;
    occupancy_at(round, x, y) = 0;
}

// The general entity fields get a meaning of their own here: param_d is the colour, param_a the
// lifetime in ms and param_b the time of creation.
tentity_ref make_sprite(const tbonus_round& round, int x, int y) {
    auto sprite = std::make_shared<tentity>();
    const int now = sys_time_ms();
    sprite->cell_x = x;
    sprite->cell_y = y;
    sprite->pos_x = static_cast<float>(screen_center_x - round.half + x * cell_px - cell_px);
    sprite->pos_y = static_cast<float>(y * cell_px + 60);
    sprite->step_x = 0;
    sprite->step_y = 0;
    sprite->param_d = math_random_int(0, 4);
    sprite->frame = 0;
    sprite->last_frame = sprite_last_frame;
    sprite->loop_frame = 0;
    sprite->frame_ms = sprite_frame_ms;
    sprite->frame_time = now;
    sprite->param_a = bonus_sprite_lifetime(current_level);
    sprite->param_b = now;
    // Must not be 0, which bonus_update_sprites takes as the mark for removal.
    sprite->kind = kind_creature;
    return sprite;
}

// Both edges are excluded, so a pointer on the border between two neighbouring sprites hits
// neither, and no position hits both.
bool pointer_on(const tentity& sprite) {
    const int px = inp_pointer_x();
    const int py = inp_pointer_y();
    return px > sprite.pos_x && px < sprite.pos_x + cell_px && py > sprite.pos_y &&
           py < sprite.pos_y + cell_px;
}

void draw_board(const tbonus_round& round, const TImageRef& creatures) {
    const int n = round.board_size;
    gfx_set_color(64, 64, 64);
    gfx_set_alpha(0.5);
    gfx_fill_rect(screen_center_x - round.half, board_top, n * cell_px, n * cell_px);
    gfx_fill_rect(0, 30, 250, 50);
    gfx_set_color(255, 255, 255);
    gfx_set_alpha(1.0);
    draw_text(lang_text[43], 20, 50, 0, 1);
    img_draw(creatures, 220, 34, round.wanted_colour * frames_per_colour);
}

// The timer frame, the alarm through the last seconds, the particles and the shrinking bar.
void draw_timer(const tbonus_round& round) {
    gfx_set_color(255, 255, 0);
    gfx_fill_rect(295, 15, 305, 27);
    const int remaining = round.start_time + bonus_play_ms - sys_time_ms();
    const double share = static_cast<double>(remaining) / bonus_play_ms;
    // Started again whenever its channel falls silent, so the alarm repeats until the time is up.
    if (remaining < alarm_ms && snd_is_playing(alarm_channel) == 0) snd_play(alarm_sound, alarm_channel);
    // The particles move by whatever frame step the screen before left; nothing computes it here.
    update_particles(0, 0);
    gfx_set_color(255, 0, 0);
    gfx_fill_rect(300, 20, share * 300, 18);
}

void draw_caption_and_pointer() {
    gfx_set_color(255, 255, 255);
    img_draw(rt_handle_resolve(commands_image), 280, 0, 13);
    draw_text("BONUS GAME", screen_center_x, screen_height - 30, 1, 1);
    gfx_set_blend(1);
    img_draw(rt_handle_resolve(hand_image), inp_pointer_x(), inp_pointer_y(), 1);
    // The loop in bonus_game does not set the blend mode itself, so the next frame depends on this
    // being put back.
    gfx_set_blend(3);
}

}  // namespace

// The division drops the remainder: level 13 gives 6. Levels up to 11 give 5, and from 24 on the
// size stays 12.
int bonus_board_size(int level) {
    return std::clamp(level / 2, 5, 12);
}

int bonus_sprite_lifetime(int level) {
    // Computed wide, so that an absurd level number cannot overflow past the floor.
    const long long lifetime = 3000 - 10LL * level;
    // The floor is reached at level 260 (3000 - 2600 = 400). The upper cap matters only for hugely
    // negative levels, whose result would not fit an int.
    return lifetime < 400 ? 400 : static_cast<int>(std::min<long long>(lifetime, 1LL << 30));
}

// The fraction is cut off, not rounded: 2 of 3 gives 66.
int bonus_percent(int hits, int wanted_placed) {
    if (wanted_placed <= 0) return 0;
    return static_cast<int>(static_cast<double>(hits) / wanted_placed * 100.0);
}

// Starts the clock, so call it only when play is about to begin.
tbonus_round new_bonus_round() {
    tbonus_round round;
    round.wanted_colour = math_random_int(0, 4);
    round.start_time = sys_time_ms();
    round.board_size = bonus_board_size(current_level);
    round.occupancy.assign(static_cast<size_t>(round.board_size + 1) * (round.board_size + 1), 0);
    round.half = round.board_size * 16;
    return round;
}

int bonus_try_place(tbonus_round& round) {
    if (sys_time_ms() <= round.last_attempt + place_interval_ms) return 0;
    const int x = math_random_int(1, round.board_size);
    const int y = math_random_int(1, round.board_size);
    if (occupancy_at(round, x, y) == 0) {
        occupancy_at(round, x, y) = 1;
        tentity_ref sprite = make_sprite(round, x, y);
        // Counted on placement, so wanted sprites still standing when time runs out lower the
        // percentage.
        if (sprite->param_d == round.wanted_colour) ++round.wanted_placed;
        sprite->kind_link = list_append(*entity_list, sprite);
    }
    // Set even when the cell was taken: a failed attempt also costs the interval, so a crowded
    // board fills more slowly.
    round.last_attempt = sys_time_ms();
    return 0;
}

int bonus_update_sprites(tbonus_round& round) {
    TImageRef creatures = rt_handle_resolve(player_image);
    // Finished sprites are unlinked inside this loop, so the cursor has to survive the removal of
    // the link it has just returned.
    for (TListCursor<tentity> cur(*entity_list); auto sprite = cur.next();) {
        gfx_set_alpha(0.75);
        img_draw(creatures, sprite->pos_x, sprite->pos_y + 14, shadow_frame);

        const int now = sys_time_ms();
        // At most one frame per call, however late the call comes; lost time is not caught up.
        if (now > sprite->frame_time + sprite->frame_ms) {
            ++sprite->frame;
            if (sprite->frame > sprite->last_frame) sprite->frame = sprite->loop_frame;
            sprite->frame_time = now;
        }
        gfx_set_alpha(1.0);
        // Colour 2 at frame 6 draws picture 2 * 8 + 6 = 22.
        img_draw(creatures, sprite->pos_x, sprite->pos_y, sprite->frame + sprite->param_d * frames_per_colour);

        // Expiry is decided before the hit test, so a sprite whose time is up can no longer score
        // in the same pass.
        if (sys_time_ms() > sprite->param_b + sprite->param_a) sprite->kind = 0;

        // Tests the held state, so one long press can catch several sprites as the pointer moves
        // over them. A press on another colour has no effect.
        if (inp_button_held(1) != 0 && pointer_on(*sprite) && sprite->param_d == round.wanted_colour &&
            sprite->kind != 0) {
            play_sound(click_sound, -1);
            ++round.hits;
            sprite->kind = 0;
            spawn_emitter(fx_bonus_hit, static_cast<int>(sprite->pos_x + 8),
                          static_cast<int>(sprite->pos_y), 15, 125, 0, 0);
        }

        if (sprite->kind == 0) {
            free_cell(round, sprite->cell_x, sprite->cell_y);
            // Dropping our own link breaks the sprite <-> link cycle as well.
            tentity_link link = sprite->kind_link;
            sprite->kind_link = nullptr;
            if (link) link->remove();
        }
    }
    return 0;
}

int bonus_game() {
    clear_particles();
    // Anything left in the list would be drawn, expired and hit as if it were a bonus sprite.
    free_entity_list(*entity_list);

    gfx_set_scale(1, 1);
    TImageRef backdrop = img_load_strip("gfx/sfondo.png", 64, 64, 0, 4, -1);
    gfx_set_blend(3);
    img_tile(backdrop, 0, 0, 0);
    gfx_flip(-1);

    show_message_box(screen_center_x - 200, 120, {lang_text[37], lang_text[38], lang_text[39]}, 2500, 0);

    // Created after the intro box so that reading it takes nothing from the playing time.
    tbonus_round round = new_bonus_round();
    float backdrop_offset = 0.0f;

    auto left = spawn_emitter(fx_bonus_fountain, 80, screen_height, 2, 300, 0, 0);
    if (left) left->set_repeat(1);
    auto right = spawn_emitter(fx_bonus_fountain, screen_width - 80, screen_height, 2, 300, 0, 0);
    if (right) right->set_repeat(1);
    gfx_set_blend(3);

    // The order sets the layers: board, sprites, timer, then the pointer on top. Placing comes
    // before updating, so a new sprite shows in the same frame.
    do {
        img_tile(backdrop, backdrop_offset, 0, 0);
        backdrop_offset += 0.1f;
        draw_board(round, rt_handle_resolve(player_image));
        bonus_try_place(round);
        bonus_update_sprites(round);
        draw_timer(round);
        draw_caption_and_pointer();
        gfx_flip(-1);
        if (snd_is_playing(music_channel) == 0) snd_play(title_song, music_channel);
    } while (sys_time_ms() <= round.start_time + bonus_play_ms);

    inp_clear_keys();
    inp_clear_mouse();
    const int percent = bonus_percent(round.hits, round.wanted_placed);
    // Catching 7 of 9 gives 77 percent and 770 points.
    score = math_add_saturated(score, percent * points_per_percent);
    show_message_box(screen_center_x - 200, 120,
                     {lang_text[37], " ",
                      lang_text[40] + " " + str_from_int(round.hits) + " " + lang_text[41],
                      lang_text[42] + " " + str_from_int(percent) + " %",
                      lang_text[13] + " " + str_from_int(percent * points_per_percent),
                      str_from_int(score)},
                     2500, 0);

    clear_particles();
    // Sprites that were still alive when the time ran out are dropped here.
    free_entity_list(*entity_list);
    backdrop.reset();
    clear_particles();
    return 0;
}
