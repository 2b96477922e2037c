/*
 * Draws one frame of play and advances the board as it draws: lower layer, moving objects,
 * effects, upper layer, then the panels and bars. The frame clock steps before the objects move,
 * and input is read after drawing, so a scroll or a button press shows in the next frame. State
 * passes between the steps through globals: scroll_x and scroll_y place the view, level_complete
 * carries the goal result to the end of the level, and game_state changes only through pause_game
 * here.
 */
#include "flow/play_frame.h"

#include "flow/game_flow.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/sound.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "widgets/particles.h"
#include "world/board.h"
#include "world/bonus.h"
#include "world/goals.h"
#include "world/model.h"
#include "world/tokens.h"
#include "world/update.h"

namespace {

// Every colour done: the level is won, unless the goal panels hold it back later in the frame.
void goal_check() {
    int done = 0;
    for (const tlimit& record : tlimit_table)
        if (record.done == 1) ++done;
    // Equality also holds at 0 of 0, so a level with no goal records passes this check in its
    // first frame.
    if (done == goal_count) level_complete = 1;
}

void draw_lives() {
    TImageRef icon = rt_handle_resolve(player_image);
    for (int i = 0; i < lives; ++i) img_draw(icon, i * 20, 0, 60);
}

void pause_button() {
    // This tests the held state, not a new click: without the guard time, a press still down as
    // the pause screen closes would open it again at once.
    if (inp_button_held(1) == 1 && inp_pointer_x() > pause_button_left && inp_pointer_y() > button_row_top &&
        sys_time_ms() > pause_left_time + input_guard_ms)
        pause_game();
}

void random_event_timer() {
    if (sys_time_ms() > event_timer + current_level * 1000 && current_level > 5) {
        // A failed roll leaves event_timer as it was, so once the wait is over the roll repeats
        // every frame until it succeeds. On level 6 that starts 6000 ms after the last event.
        if (math_random_int(10, 1) > 8) {
            random_map_event();
            event_timer = sys_time_ms();
        }
    }
}

void spawn_tokens() {
    if (sys_time_ms() > token_spawn_time + token_spawn_interval) {
        if (list_count(*command_list) < token_max) add_command_token(math_random_int(1, 4));
        // The wait restarts even when the bar is full, so a place freed later is filled at the
        // next interval, not at once.
        token_spawn_time = sys_time_ms();
    }
}

void escape_key() {
    // Read every frame so that a press made during the guard time is used up, not kept.
    int presses = inp_key_presses(27);
    // An earlier step of this frame may have left play; the state test keeps Escape from replacing
    // that change with a pause.
    if (presses != 0 && game_state == 1 && sys_time_ms() > pause_left_time + input_guard_ms) pause_game();
}

}  // namespace

int play_frame_noop() {
    return 0;
}

void accelerator_button() {
    if (inp_button_held(1) != 1) return;
    int x = inp_pointer_x();
    int y = inp_pointer_y();
    if (!(x > accelerator_left && x < accelerator_right && y > button_row_top)) return;

    // The held button counts in every frame it stays down, so a long press uses several charges.
    if (accelerator_charges > 0) {
        for (TListCursor<tentity> cur(*entity_list); auto object = cur.next();) {
            object->speed *= 2;
            // A speed of 1 goes to 2, then 4, and stays there; 3 doubles to 6 and is cut to 4.
            if (object->speed > 4) object->speed = 4;
        }
        accelerator_charges -= 1;
        play_sound(magic41_sound, -1);
    } else {
        play_sound(wrong_sound, -1);
    }
}

void edge_scroll() {
    // The scroll values are the map's offset on the screen, so adding uncovers its left side. The
    // exact limits are left to clamp_scroll, which must follow.
    if (inp_pointer_x() < edge_margin && scroll_x < screen_width && map_pixel_width >= screen_width)
        scroll_x += edge_scroll_step;
    if (inp_pointer_y() < edge_margin && scroll_y < screen_height - token_bar_height &&
        map_pixel_height >= screen_height - token_bar_height)
        scroll_y += edge_scroll_step;
    if (inp_pointer_x() > screen_width - edge_margin && map_pixel_width >= screen_width)
        scroll_x -= edge_scroll_step;
    if (inp_pointer_y() > screen_height - edge_margin && map_pixel_height > screen_height - token_bar_height)
        scroll_y -= edge_scroll_step;
}

void clamp_scroll() {
    if (scroll_x < screen_width - map_pixel_width - scroll_room_right)
        scroll_x = screen_width - map_pixel_width - scroll_room_right;
    if (scroll_y < screen_height - map_pixel_height - scroll_room_below)
        scroll_y = screen_height - map_pixel_height - scroll_room_below;
    // The zero limit comes last so that it wins on a small map. With a screen of 640 and a room of
    // 64, a map of 1280 allows -704 to 0, while a map of 320 gives a lower limit of 256, which
    // ends as 0.
    if (scroll_x > 0) scroll_x = 0;
    if (scroll_y > 0) scroll_y = 0;
}

void right_drag_scroll() {
    if (inp_button_clicks(2) == 0) return;
    int start_x = inp_pointer_x();
    int start_y = inp_pointer_y();
    int last_x = start_x;
    int last_y = start_y;
    // Every input query handles the pending window events first, so this wait sees the release.
    // Nothing is drawn meanwhile: the picture stays frozen while the map is dragged.
    while (inp_button_held(2) == 1) {
        inp_wait_step();
        last_x = inp_pointer_x();
        last_y = inp_pointer_y();
    }
    // The whole distance is applied once, on release: pressed at x 300 and let go at 250, the map
    // moves 50 to the left. The next frame's clamp_scroll brings back any overshoot.
    scroll_x += last_x - start_x;
    scroll_y += last_y - start_y;
}

void play_frame_before_end() {
    draw_play_background();
    goal_check();
    draw_map_layer(0);
    frame_clock_step();
    update_entities();
    draw_glyph_row();
    update_particles(scroll_x, scroll_y);
    draw_map_layer(1);
    draw_goal_bars();
    if (darkness_mode == 1) draw_darkness(1);
    draw_lives();
    draw_command_bar();
    if (minimap_needed == 1) draw_minimap();
    accelerator_button();
    edge_scroll();
    clamp_scroll();
    gfx_set_color(255, 255, 255);
    pause_button();
    right_drag_scroll();
    play_frame_noop();
    handle_pointer();
    gfx_set_scale(1, 1);
    random_event_timer();
    if (snd_is_playing(music_channel) == 0) play_music(1);
}

void play_frame_after_end() {
    spawn_tokens();
    escape_key();
}

void play_frame() {
    play_frame_before_end();
    end_of_level();
    play_frame_after_end();
}
