#include "flow/results.h"

#include <climits>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "widgets/effect_setup.h"
#include "widgets/fades_notices.h"
#include "widgets/particles.h"
#include "widgets/text.h"
#include "world/board.h"
#include "world/goals.h"
#include "world/model.h"
#include "world/tokens.h"

namespace {

struct result_look {
    int music_track;
    int timeout_ms;
    const teffect_ref* falling_effect;
    int falling_count;
    int picture_frame;
};

// By kind 1 game over, 2 complete, 3 failed.
const result_look result_looks[] = {
    {5, 10000, &fx_rain, 20, 0},
    {4, 6000, &fx_star_rain, 10, 1},
    {3, 6000, &fx_rain, 10, 2},
};

// The frozen board as the play frame draws it, without the map objects, the effects drawn
// over the upper layer, and the footer notice.
void draw_result_frame() {
    draw_play_background();
    draw_map_layer(0);
    frame_clock_step();
    draw_glyph_row();
    draw_map_layer(1);
    update_particles(scroll_x, scroll_y);
    draw_goal_bars();
    TImageRef life = rt_handle_resolve(player_image);
    for (int i = 0; i < lives; ++i) img_draw(life, 20 * i, 0, 60);
    draw_command_bar();
    draw_notices(-1, 410);
}

int clamp_to_int(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int show_level_result(int kind, const std::string& text) {
    (void)text;
    if (kind < result_game_over || kind > result_failed) return 0;
    const result_look& look = result_looks[kind - 1];

    play_music(look.music_track);
    // Repeating, so that it keeps raining for the whole screen.
    tparticle_ref rain = spawn_emitter(*look.falling_effect, screen_center_x - scroll_x, -20 - scroll_y,
                                       look.falling_count, 200, 0, 0);
    rain->set_repeat(1);

    if (fx_result_zoom) fx_result_zoom->set_image(rt_handle_resolve(result_image), look.picture_frame);
    spawn_emitter(fx_result_zoom, screen_center_x - scroll_x, screen_center_y - scroll_y, 10, 200, 0, 0);

    // Added to what the list holds: every result screen appends one more footer.
    add_notice(lang_text[33], 2000, 1, -1, -1);

    for (TListCursor<tentity> cur(*entity_list); auto object = cur.next();)
        spawn_emitter(fx_sparkle, object->cell_x * 64 + 32, object->cell_y * 64 + 32, 5, 125, 0, 0);

    const int start = sys_time_ms();
    for (;;) {
        draw_result_frame();
        gfx_flip(-1);
        if (sys_time_ms() > start + look.timeout_ms) break;
        if (inp_button_clicks(1) != 0) break;
    }

    clear_particles();
    stop_sound_channels(-1);
    play_music(1);
    return 0;
}

int pay_level_bonus() {
    // Integer seconds; a level of 301 seconds or more earns the large fixed bonus instead of 0.
    int time_bonus = 300 - level_time / 1000;
    if (time_bonus < 0) time_bonus = 1500;
    const long long creature_bonus =
        (static_cast<long long>(creatures_spawned) - creatures_lost) * 5 * (game_mode + 1);
    const int paid = clamp_to_int(creature_bonus + time_bonus);

    score = math_add_saturated(score, paid);
    charge_points = math_add_saturated(charge_points, paid);

    // At most one charge per tally; with all charges the points keep growing, so the first tally
    // after a charge is used pays one at once.
    if (charge_points >= charge_points_per_charge && accelerator_charges < max_accelerator_charges) {
        accelerator_charges += 1;
        play_sound(magic41_sound, -1);
        charge_points = 0;
    }
    return paid;
}

std::vector<std::string> tally_lines() {
    return {
        lang_text[13] + " " + pad_number(score, 6),
        lang_text[34] + " " + pad_number(lives, 6),
        lang_text[35] + " " + pad_number(creatures_spawned, 6),
        lang_text[36] + " " + pad_number(creatures_lost, 6),
        lang_text[12] + " " + pad_number(current_level, 6),
    };
}

int level_tally() {
    pay_level_bonus();
    show_message_box(screen_center_x - 200, 120, tally_lines(), 2500, 0);
    return 0;
}
