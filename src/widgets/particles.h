#pragma once
// Emitters and particles. An event places an emitter at a point in map pixels; at its first
// update it bursts a number of particles from its template, and a repeating emitter bursts again
// every interval. Emitters and particles share one class and live in particle_list, which owns
// them. Once per frame a screen calls update_particles, which draws every particle, then moves it,
// and removes what has died.
#include <array>
#include <memory>

#include "platform/image.h"
#include "platform/list.h"
#include "platform/object.h"
#include "widgets/effects.h"

struct tparticle : TObject {
    tparticle();

    int active = 0;               // emitter: 1 while it fires
    int directional = 0;          // 1 when a direction (dx, dy) was given
    int dead = 0;                 // 1 off screen or faded, 2 animation finished; removed at once
    float rotation = 0.0f;
    float alpha = 0.0f;           // not clamped here; the renderer clamps
    std::array<int, 3> colour{0, 0, 0};
    float spin = 0.0f;
    float spin_jitter = 0.0f;
    float alpha_step = 0.0f;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    float scale_step_x = 0.0f;
    float scale_step_y = 0.0f;
    TImageRef image;
    int frame = -1;               // -1 (or no picture) draws a 2 x 2 rectangle
    int first_frame = 0;
    int last_frame = 0;
    int frame_ms = 125;
    int play_once = 0;
    int frame_time = 0;           // clock value of the last frame change
    teffect_ref effect_template;  // emitter: what it emits; particle: what it was made from
    float velocity_x = 0.0f;      // pixels per movement step
    float velocity_y = 0.0f;
    float push_x = 0.0f;          // the gravity velocity, grown by accel per update
    float push_y = 0.0f;
    float accel_x = 0.0f;
    float accel_y = 0.0f;
    float pos_x = 0.0f;           // map pixels
    float pos_y = 0.0f;
    int born_ms = 0;              // emitter: last burst (0: bursts at once); particle: birth
    int burst_ms = 125;           // emitter: interval between bursts
    int is_particle = 0;
    int burst_count = 15;         // emitter: particles per burst
    int lifetime_ms = 1000;       // copied from the template; ends nothing
    float dir_x = 0.0f;           // emitter: direction handed to every particle
    float dir_y = 0.0f;
    int repeat = 0;               // emitter: > 0 stays after a burst

    // n > 0 keeps the emitter bursting every interval until clear_particles; n <= 0 lets it go
    // after its first burst.
    void set_repeat(int n);
    // One instance's update; called by update_particles only.
    void update_particle(int ox, int oy);

    // Our own link in particle_list, so that an instance takes itself out in constant time.
    std::weak_ptr<TListNode<tparticle>> link;
};
using tparticle_ref = std::shared_ptr<tparticle>;

// Every live emitter and particle, in the order made.
extern TListRef<tparticle> particle_list;

// An emitter at (x, y) that bursts `count` particles at its first update and, if it repeats,
// every `interval` ms after. (dx, dy) other than (0, 0) replaces the template's velocity.
tparticle_ref spawn_emitter(const teffect_ref& effect, int x, int y, int count, int interval,
                            float dx, float dy);
// One particle of the template at (x, y); used by an emitter's burst.
tparticle_ref emit_particle(const teffect_ref& effect, int x, int y, float dx, float dy);
// Draws and advances every instance at the screen offset (ox, oy); the drawing state is the same
// afterwards as before.
void update_particles(int ox, int oy);
// n > 0 bounds particle_list to n instances: at the limit a new particle takes the place of the
// oldest one, so the freshest bursts stay on screen. n <= 0 lifts the bound (the default).
void set_particle_limit(int n);
// Drops every emitter and particle at once.
void clear_particles();
