/*
 * Holds the setters that turn an effect's description into the start values and per-update steps
 * its particles use, and the list that keeps the templates. create_effect makes a template and
 * registers it, the setters then fill it in, and free_all_effects cuts the particles loose before
 * emptying the list. Setters overwrite earlier values, so the last call wins.
 */
#include "widgets/effects.h"

#include "platform/list.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "widgets/particles.h"

TListRef<teffect> effect_list = list_new<teffect>();

teffect::teffect() : created_ms(sys_time_ms()) {}

void teffect::set_gravity(float ax, float ay) {
    accel_x = ax;
    accel_y = ay;
    // Any initial push is cleared as well, so the gravity velocity starts from rest.
    push_start_x = 0.0f;
    push_start_y = 0.0f;
}

// A missing picture goes to the console, not the log, and stops nothing: its particles are
// drawn as small rectangles.
void teffect::set_image(const TImageRef& picture, int still_frame) {
    image = picture;
    frame = still_frame;
    if (!picture) sys_print_line("NO IMAGE");
    if (still_frame == -1) sys_print_line("NO IMAGE");
}

void teffect::set_animation(int once, const TImageRef& picture, int first, int last, int ms_per_frame) {
    image = picture;
    first_frame = first;
    last_frame = last;
    frame_ms = ms_per_frame;
    play_once = once;
    if (!picture) sys_print_line("NO IMAGE!");
}

void teffect::set_spawn_area(float x_min, float x_max, float y_min, float y_max, float jitter) {
    area_x_min = x_min;
    area_x_max = x_max;
    area_y_min = y_min;
    area_y_max = y_max;
    area_jitter = jitter;
}

void teffect::set_lifetime(int ms, int spread) {
    lifetime_spread = spread;
    lifetime_ms = ms + math_random_int(-spread, spread);
}

void teffect::set_scale(float sx, float sy) {
    scale_x = sx;
    scale_y = sy;
}

void teffect::set_scale_tween(float from_x, float from_y, float to_x, float to_y, int steps) {
    if (steps == -1) steps = lifetime_ms;
    scale_x = from_x;
    scale_y = from_y;
    // The change per update: from 0.1 to 1 in 100 steps gives 0.009. steps must not be 0, here or
    // in set_fade_out, as both divide by it.
    scale_step_x = (to_x - from_x) / static_cast<float>(steps);
    scale_step_y = (to_y - from_y) / static_cast<float>(steps);
}

void teffect::set_rotation(float start, float spin_per_update, float jitter) {
    rotation = start;
    rotation_tween = 0;
    spin_jitter = jitter;
    spin = spin_per_update + static_cast<float>(math_random_real(-jitter, jitter));
}

void teffect::set_fade_out(float start, int steps) {
    if (steps == -1) steps = lifetime_ms;
    fade_mark = 1;
    alpha = start;
    // Negative for a visible start: from 1 over 100 steps alpha loses 0.01 per update.
    alpha_step = (0.0f - start) / static_cast<float>(steps);
}

void teffect::set_velocity(float vx, float vy, float jitter) {
    velocity_x = vx;
    velocity_y = vy;
    velocity_jitter = jitter;
}

teffect_ref create_effect() {
    auto effect = std::make_shared<teffect>();
    effect->colour = {255, 255, 255};
    effect->random_colour = 0;
    list_append(*effect_list, effect);
    return effect;
}

void free_all_effects() {
    for (TListCursor<tparticle> cur(*particle_list); auto p = cur.next();) {
        // A particle holding these references would keep its template and picture alive after the
        // list is emptied. The fx_ pointers are owners too and are not reset here.
        p->effect_template.reset();
        p->image.reset();
        p->colour = {0, 0, 0};
    }
    list_clear(*effect_list);
}
