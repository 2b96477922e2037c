#include "screens/celebration.h"

#include "flow/game_flow.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "screens/profiles.h"
#include "services/display.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "widgets/effect_setup.h"
#include "widgets/particles.h"
#include "widgets/text.h"

namespace {

constexpr int escape_key = 27;
constexpr double backdrop_scale_small = 3.2;
constexpr double backdrop_scale_big = 7.0;
constexpr float backdrop_spin = 0.2f;

void draw_celebration_frame(float angle) {
    gfx_set_blend(3);
    // The red part starts at 0 and reaches full white within a few frames, a short flash of cyan.
    gfx_set_color(static_cast<int>(angle * 255), 255, 255);
    gfx_set_alpha(1.0);
    const double scale = big_screen_mode != 0 ? backdrop_scale_big : backdrop_scale_small;
    gfx_set_scale(scale, scale);
    gfx_set_rotation(angle);
    img_draw(rt_handle_resolve(base_image), screen_center_x, screen_center_y, 0);
}

}  // namespace

int game_complete_screen() {
    gfx_set_clear_color(255, 255, 255);
    clear_particles();
    // At the limit the oldest particle gives way to the newest; the oldest are the slow sparks
    // that grew largest, while the fresh bursts stay as they are.
    set_particle_limit(celebration_particle_limit);
    // The particles advance one step per drawn frame while the screen runs.
    frame_clock_fixed_step(1.0f);

    auto stars = spawn_emitter(fx_star_burst, screen_center_x, screen_center_y, 5, 125, 0, 0);
    if (stars) stars->set_repeat(1);
    auto sparks = spawn_emitter(fx_celebration, screen_center_x, screen_center_y, 10, 125, 0, 0);
    if (sparks) sparks->set_repeat(1);
    gfx_set_blend(3);
    img_center_handle(rt_handle_resolve(base_image));

    float angle = 0.0f;
    do {
        draw_celebration_frame(angle);
        angle += backdrop_spin;
        gfx_set_rotation(0);
        gfx_set_scale(1, 1);

        update_particles(0, 0);

        gfx_set_scale(2.0, 2.5);
        gfx_set_color(255, 50, 50);
        draw_text(lang_text[66], 0, screen_center_y, 1, 1);
        gfx_set_scale(1, 1);
        draw_text(lang_text[67], 0, screen_height - 60, 1, 1);

        gfx_set_color(255, 255, 255);
        img_draw(rt_handle_resolve(hand_image), inp_pointer_x(), inp_pointer_y(), 1);
        if (snd_is_playing(music_channel) == 0) snd_play(title_song, music_channel);
        gfx_flip(-1);
    } while (inp_key_held(escape_key) == 0);

    gfx_set_scale(1, 1);
    gfx_set_rotation(0);
    clear_particles();
    set_particle_limit(0);
    go_to_main_menu();
    game_completed = 1;
    save_profile(player_name);
    return 0;
}
