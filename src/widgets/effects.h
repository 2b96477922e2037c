#pragma once
// Particle-effect templates: how the particles of one kind of effect look and move. Templates are
// made once at start-up, configured once with the setters and read by every burst of an emitter;
// the particles copy what they need, so a setter never changes particles already alive.
#include <array>
#include <memory>

#include "platform/image.h"
#include "platform/list.h"
#include "platform/object.h"

struct teffect : TObject {
    teffect();

    int random_direction = 0;     // 1: every particle draws its own velocity
    int random_colour = 0;        // 1: every particle draws its own colour, 1..255 per channel
    int lifetime_ms = 1000;       // ends no particle; the step count for the tweens given -1
    int lifetime_spread = 0;
    float rotation = 0.0f;        // start rotation, degrees
    float alpha = 1.0f;           // start alpha
    std::array<int, 3> colour{0, 0, 0};   // red, green, blue; create_effect makes it white
    float area_x_min = 0.0f;      // spawn area around the emitter's point, pixels
    float area_y_min = 0.0f;
    float area_x_max = 0.0f;
    float area_y_max = 0.0f;
    float area_jitter = 0.0f;     // a further +- spread on both axes
    float velocity_x = 0.0f;      // pixels per movement step
    float velocity_y = 0.0f;
    float velocity_jitter = 0.0f; // only with random_direction
    float spin = 0.0f;            // degrees per update
    float spin_jitter = 0.0f;     // each particle adds its own draw from +- this
    float alpha_step = 0.0f;      // per update; negative fades out
    float accel_x = 0.0f;         // gravity, added to the particle's gravity velocity per update
    float accel_y = 0.0f;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    float scale_step_x = 0.0f;    // per update
    float scale_step_y = 0.0f;
    TImageRef image;              // null: particles are drawn as 2 x 2 rectangles
    int frame = -1;               // the still frame, shown when first_frame == last_frame
    int first_frame = 0;          // an animation when last_frame > first_frame
    int last_frame = 0;
    int frame_ms = 125;           // time per animation frame
    int play_once = 0;            // 1: a particle dies after showing its last frame

    // Marks the setters keep; they pass into nothing the player sees.
    int fade_mark = 0;
    int rotation_tween = 0;
    int created_ms = 0;           // the clock at construction
    float push_start_x = 0.0f;    // initial gravity velocity
    float push_start_y = 0.0f;

    void set_gravity(float ax, float ay);
    // Prints "NO IMAGE" for a null picture and again for frame -1.
    void set_image(const TImageRef& picture, int still_frame);
    // Prints "NO IMAGE!" for a null picture. The still frame is left alone.
    void set_animation(int once, const TImageRef& picture, int first, int last, int ms_per_frame);
    // Note the argument order: x range first, then y range.
    void set_spawn_area(float x_min, float x_max, float y_min, float y_max, float jitter);
    // The spread is drawn once, now: every particle gets the same lifetime.
    void set_lifetime(int ms, int spread);
    void set_scale(float sx, float sy);
    // steps -1 stands for lifetime_ms at the time of the call.
    void set_scale_tween(float from_x, float from_y, float to_x, float to_y, int steps);
    // The spin offset is drawn once, now, from -jitter .. jitter.
    void set_rotation(float start, float spin_per_update, float jitter);
    // steps -1 stands for lifetime_ms at the time of the call.
    void set_fade_out(float start, int steps);
    void set_velocity(float vx, float vy, float jitter);
};
using teffect_ref = std::shared_ptr<teffect>;

// Every template ever made, in the order made.
extern TListRef<teffect> effect_list;

// A new template with the defaults and a white colour, appended to effect_list.
teffect_ref create_effect();
// Live particles first drop their template and picture; then effect_list is emptied.
// particle_list itself is left as it is (the quit sequence clears it first).
void free_all_effects();
