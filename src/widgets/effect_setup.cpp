/*
 * Holds the shared effect templates and gives them their look and movement in one pass.
 * setup_effects resolves the picture handles, runs the setters on templates that already exist,
 * and ends by preparing turned pictures from the values just set. Bursts read these templates
 * later, so a value changed here reaches only particles created afterwards.
 */
#include "widgets/effect_setup.h"

#include "platform/handles.h"
#include "platform/math.h"
#include "services/display.h"
#include "services/resources.h"

// These references are null until start-up has called create_effect for them, and setup_effects
// dereferences them straight away, so creation has to come first.
teffect_ref fx_celebration;
teffect_ref fx_sparkle;
teffect_ref fx_rain;
teffect_ref fx_result_zoom;
teffect_ref fx_magic_banner;
teffect_ref fx_destroy;
teffect_ref fx_trigger;
teffect_ref fx_teleport;
teffect_ref fx_puff;
teffect_ref fx_arrived;
teffect_ref fx_token_added;
teffect_ref fx_magic_pick;
teffect_ref fx_star_rain;
teffect_ref fx_glyph;
teffect_ref fx_star_burst;
teffect_ref fx_bonus_fountain;
teffect_ref fx_bonus_hit;

// Meant to run once: another call would append one more fx_magic_pick template to effect_list and
// draw the random values again.
int setup_effects() {
    // The setters take the pictures themselves; a picture that failed to load comes as null and
    // its particles are drawn as small rectangles.
    TImageRef fx_picture = rt_handle_resolve(fx_image);
    TImageRef star_picture = rt_handle_resolve(star_image);
    TImageRef smoke_picture = rt_handle_resolve(smoke_image);
    TImageRef arrived_picture = rt_handle_resolve(arrived_image);
    TImageRef result_picture = rt_handle_resolve(result_image);
    TImageRef bonus_picture = rt_handle_resolve(bonus_image);

    // Falling drops over the whole width of the screen as it is now; a later display change
    // does not widen it.
    float half_width = static_cast<float>(screen_center_x);
    // With a centre of 320 the drops spawn from -320 to 320 around the emitter, which covers a
    // 640-pixel screen only if the emitter sits in the middle.
    fx_rain->set_image(fx_picture, 2);
    fx_rain->set_lifetime(250, 0);
    fx_rain->set_spawn_area(-half_width, half_width, -8, 8, 0);
    // Positive y is down. The 2 is a jitter that counts only with random_direction, which stays 0
    // here, so the drops start at the same speed.
    fx_rain->set_velocity(0, 1, 2);
    fx_rain->set_rotation(0, -5, 2);
    fx_rain->set_fade_out(1, 440);

    // Its still frame is set again before each use.
    fx_result_zoom->set_image(result_picture, 0);
    fx_result_zoom->set_lifetime(250, 0);
    fx_result_zoom->set_scale_tween(0.1f, 0.1f, 4, 4, 250);
    // The fade outlasts the growth: when full size is reached at step 250, alpha is still about 1
    // - 250/440 = 0.43. The lifetime of 250 does not cut it short, since it ends no particle.
    fx_result_zoom->set_fade_out(1, 440);

    // Its still frame is set again before each use.
    fx_magic_banner->set_image(bonus_picture, 1);
    fx_magic_banner->set_velocity(0, -1, 0);
    fx_magic_banner->set_scale_tween(0.1f, 0.1f, 2, 2, 80);
    fx_magic_banner->set_fade_out(1, 120);

    // Plays once: eight frames of 125 ms, so a particle dies after about one second, whatever the
    // lifetime says.
    fx_destroy->set_animation(1, smoke_picture, 0, 7, 125);
    fx_destroy->set_lifetime(100, 0);
    fx_destroy->set_spawn_area(-8, 8, -8, 8, 5);
    fx_destroy->set_velocity(0, -1, 2);
    fx_destroy->set_gravity(0, 0.01f);

    // The lifetime must come first: the scale tween over -1 steps reads it.
    fx_glyph->set_image(fx_picture, 12);
    fx_glyph->set_lifetime(400, 0);
    fx_glyph->set_velocity(0, 0, 0);
    fx_glyph->set_scale_tween(0.5f, 0.5f, 4, 4, -1);
    fx_glyph->set_rotation(0, 1, 2);
    // The -1 above became 400 steps, a growth of 3.5/400 = 0.00875 per step. The fade needs only
    // 100, so the glyph is gone at a scale of about 1.4, long before it reaches 4.
    fx_glyph->set_fade_out(1, 100);

    fx_trigger->set_animation(1, smoke_picture, 0, 7, 125);
    fx_trigger->set_lifetime(100, 0);
    fx_trigger->set_spawn_area(-32, 32, -32, 32, 5);
    fx_trigger->set_velocity(0, -1, 2);
    fx_trigger->set_gravity(0, 0.01f);

    // Uses the second half of the smoke picture's frames, 8 to 15; fx_destroy and fx_trigger use 0
    // to 7.
    fx_teleport->set_animation(1, smoke_picture, 8, 15, 125);
    fx_teleport->set_lifetime(200, 0);
    fx_teleport->set_spawn_area(-8, 8, -8, 8, 0);
    fx_teleport->set_velocity(0, -1, 2);

    fx_puff->set_image(fx_picture, 1);
    fx_puff->set_lifetime(50, 0);
    fx_puff->set_spawn_area(-16, 16, -4, 4, 0);
    fx_puff->set_velocity(0, -0.5f, 1);
    fx_puff->set_rotation(0, 2, 2);
    fx_puff->set_fade_out(1, 50);

    fx_arrived->set_animation(1, arrived_picture, 0, 5, 125);
    fx_arrived->set_lifetime(200, 0);
    fx_arrived->set_velocity(0, 0, 0);
    fx_arrived->set_fade_out(1, 200);

    fx_token_added->set_image(fx_picture, 0);
    fx_token_added->set_lifetime(100, 0);
    fx_token_added->set_spawn_area(-32, 32, 0, 16, 0);
    fx_token_added->set_velocity(0, -1, 2);
    fx_token_added->set_scale_tween(0.1f, 0.1f, 1, 1, 100);
    fx_token_added->set_rotation(0, -1, 2);
    fx_token_added->set_fade_out(1, 100);
    fx_token_added->random_colour = 1;

    // A fresh template takes over; the one made at start-up stays in effect_list unused.
    fx_magic_pick = create_effect();
    // Set up after the replacement above, because setters run earlier would have changed the old
    // template. It shrinks and fades over the same 100 steps, the reverse of fx_token_added's
    // growth.
    fx_magic_pick->set_image(fx_picture, 11);
    fx_magic_pick->set_lifetime(100, 0);
    fx_magic_pick->set_spawn_area(-32, 32, 0, 16, 0);
    fx_magic_pick->set_velocity(0, -1, 2);
    fx_magic_pick->set_scale_tween(1, 1, 0.1f, 0.1f, 100);
    fx_magic_pick->set_rotation(0, -1, 1.5f);
    fx_magic_pick->set_fade_out(1, 100);

    fx_star_rain->set_animation(0, star_picture, 0, 15, 125);
    fx_star_rain->set_lifetime(1000, 0);
    // A fixed band 600 pixels wide, which unlike fx_rain does not follow the screen width.
    fx_star_rain->set_spawn_area(-300, 300, -8, 8, 0);
    fx_star_rain->set_velocity(0, 1, 2);
    fx_star_rain->set_gravity(0, 0.1f);

    // The velocity drawn here plays no part: every star draws its own direction.
    fx_star_burst->set_animation(0, star_picture, 0, 15, 125);
    fx_star_burst->set_lifetime(1000, 0);
    float burst_vx = static_cast<float>(math_random_real(-1, 1));
    float burst_vy = static_cast<float>(math_random_real(-1, 1));
    fx_star_burst->set_velocity(burst_vx, burst_vy, 2);
    fx_star_burst->random_direction = 1;

    fx_bonus_fountain->set_image(fx_picture, 0);
    fx_bonus_fountain->set_lifetime(1000, 0);
    fx_bonus_fountain->set_spawn_area(-32, 32, -32, 32, 0);
    fx_bonus_fountain->set_velocity(0, 0, -2);
    // Negative gravity pulls upwards: the particles start at rest and gain 0.1 of upward speed per
    // update, about 1 pixel per step after ten updates.
    fx_bonus_fountain->set_gravity(0, -0.1f);
    fx_bonus_fountain->set_scale_tween(0.1f, 0.1f, 2, 2, 100);
    fx_bonus_fountain->set_rotation(0, -1, 2);
    fx_bonus_fountain->random_colour = 1;

    fx_bonus_hit->set_image(fx_picture, 0);
    fx_bonus_hit->set_lifetime(1000, 0);
    fx_bonus_hit->set_spawn_area(-16, 16, -8, 8, 0);
    fx_bonus_hit->set_velocity(0, 0, -2);
    fx_bonus_hit->set_gravity(0, -0.1f);
    fx_bonus_hit->set_scale_tween(0.1f, 0.1f, 1, 1, 100);
    fx_bonus_hit->set_rotation(0, -1, 2);
    fx_bonus_hit->random_colour = 1;

    fx_sparkle->set_image(fx_picture, 11);
    fx_sparkle->set_lifetime(1000, 0);
    fx_sparkle->set_spawn_area(-32, 32, -16, 16, 0);
    fx_sparkle->set_velocity(0, -1, -1.5f);
    fx_sparkle->set_scale(0.4f, 0.4f);
    fx_sparkle->set_rotation(0, -1, 2);
    fx_sparkle->set_fade_out(1, 50);

    fx_celebration->set_image(fx_picture, 11);
    fx_celebration->set_lifetime(1000, 0);
    fx_celebration->set_velocity(0, 0, 5);
    fx_celebration->set_scale_tween(0.1f, 0.1f, 1, 1, 100);
    fx_celebration->set_rotation(0, -1, 2);
    fx_celebration->random_colour = 1;
    // Needed for any movement: the base velocity is zero, and the jitter of 5 counts only when
    // particles draw their own direction.
    fx_celebration->random_direction = 1;

    // The particles that spin at a steady size have their turned pictures made ahead.
    for (const teffect_ref* fx : {&fx_rain, &fx_puff, &fx_sparkle}) {
        const teffect& t = **fx;
        // Equal first and last frames mean a still picture. This must follow the setters, as it
        // reads the final image, frame and scale, for example 0.4 for fx_sparkle.
        if (t.first_frame == t.last_frame) img_prepare_turned(t.image, t.frame, t.scale_x, t.scale_y);
    }
    return 0;
}
