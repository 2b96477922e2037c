// Emitters and particles: bursts, the walk over particle_list, animation, movement, death and the
// drawing state around update_particles. Times are moved by setting the stored clock values back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "services/frame_clock.h"
#include "widgets/effects.h"
#include "widgets/particles.h"
#include "world/model.h"

namespace {

// The fixture resets the state the tests share: particle_list, frame_step, the random seed and the
// particle limit. Tests put entries in the list with spawn_emitter or emit_particle, call
// update_particles, then inspect both the list and the handles they kept. A handle stays readable
// after its entry has left the list, which is how the death tests can look at a removed particle.
class Particles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);   // never a real window, whoever runs us
        // A display that already has this size is reused; otherwise one is opened for the whole
        // suite, not per test.
        if (gfx_width() != 640 || gfx_height() != 480) gfx_open(640, 480, 0, 60, 0);
    }
    void SetUp() override {
        // The margin test writes its limits as 640 and 480, so a display of another size must stop
        // the test before its body runs.
        ASSERT_EQ(gfx_width(), 640);
        ASSERT_EQ(gfx_height(), 480);
        clear_particles();
        // frame_step is global and one test leaves it at 0.5, so it goes back to 1 before the next
        // test moves anything.
        frame_step = 1.0f;
        math_random_seed(7);
    }
    void TearDown() override {
        clear_particles();
        // A limit of 0 means no limit. Without this, the limit of 10 set by one test would cut the
        // lists of the tests after it.
        set_particle_limit(0);
    }

    // A template whose particles stay where they are born, never fade and never animate.
    static teffect_ref still_template() {
        teffect_ref t = create_effect();
        t->set_image(img_create(8, 8, 4, 0), 1);
        return t;
    }
    // Copies the handles in list order. The order matters to callers: the limit test relies on the
    // emitter coming first.
    static std::vector<tparticle_ref> live() {
        std::vector<tparticle_ref> all;
        for (TListCursor<tparticle> cur(*particle_list); auto p = cur.next();) all.push_back(p);
        return all;
    }
    // Emitters and particles share particle_list. is_particle is 0 on an emitter, so the sum
    // counts particles alone, while list_count counts both.
    static int particle_count() {
        int n = 0;
        for (auto& p : live()) n += p->is_particle;
        return n;
    }
    static bool in_list(const tparticle_ref& p) {
        for (auto& q : live())
            if (q == p) return true;
        return false;
    }
};

TEST_F(Particles, AnEmitterBurstsItsCountAtTheFirstUpdateAndGoes) {
    // Zero and negative counts must burst nothing, yet the emitter still has to go, hence the
    // expected max(count, 0).
    for (int count : {7, 1, 0, -3}) {
        SCOPED_TRACE(count);
        clear_particles();
        tparticle_ref e = spawn_emitter(still_template(), 100, 120, count, 125, 0, 0);
        // A new emitter has born_ms 0 and bursts at the first update, without first waiting out
        // its 125 ms interval.
        EXPECT_EQ(e->born_ms, 0);
        EXPECT_EQ(e->active, 1);
        EXPECT_EQ(e->is_particle, 0);
        update_particles(0, 0);
        EXPECT_FALSE(in_list(e));
        EXPECT_EQ(list_count(*particle_list), std::max(count, 0));
        EXPECT_EQ(particle_count(), std::max(count, 0));
        // A second update must add nothing. The particles neither move nor fade, so the count also
        // shows that none were lost.
        update_particles(0, 0);
        EXPECT_EQ(particle_count(), std::max(count, 0));
    }
}

TEST_F(Particles, ARepeatingEmitterBurstsOncePerInterval) {
    tparticle_ref e = spawn_emitter(still_template(), 100, 120, 4, 200, 0, 0);
    e->set_repeat(1);
    update_particles(0, 0);
    EXPECT_TRUE(in_list(e));
    EXPECT_EQ(particle_count(), 4);
    // The burst stamps the emitter with the current time, from which the next interval counts. The
    // 50 ms allow for time passing between the update and this check.
    EXPECT_GE(e->born_ms, sys_time_ms() - 50);

    e->born_ms = sys_time_ms() - 150;   // within the interval: nothing
    update_particles(0, 0);
    EXPECT_EQ(particle_count(), 4);

    // The first burst already made 4 particles, so the count starts at 2 and the expected totals
    // are 8, 12 and 16.
    for (int burst = 2; burst <= 4; ++burst) {
        e->born_ms = sys_time_ms() - 250;   // the interval has passed
        update_particles(0, 0);
        EXPECT_EQ(particle_count(), 4 * burst);
        EXPECT_TRUE(in_list(e));
    }
    clear_particles();
    EXPECT_EQ(list_count(*particle_list), 0);
}

TEST_F(Particles, AtTheLimitTheOldestParticleGivesWayAndEmittersStay) {
    tparticle_ref e = spawn_emitter(still_template(), 100, 120, 4, 200, 0, 0);
    e->set_repeat(1);
    // The limit covers the whole list, emitter included, so 10 entries leave room for 9 particles.
    set_particle_limit(10);
    std::vector<tparticle_ref> first;
    for (int burst = 0; burst < 5; ++burst) {
        // Setting the stamp back to 0 makes the 200 ms interval overdue, so all five passes burst:
        // 5 x 4 = 20 particles.
        e->born_ms = 0;
        update_particles(0, 0);
        if (burst == 0) first = live();
    }
    // 20 particles made, the emitter plus the 9 newest kept, the first burst gone before the rest.
    EXPECT_EQ(list_count(*particle_list), 10);
    EXPECT_EQ(particle_count(), 9);
    EXPECT_TRUE(in_list(e));
    // Entry 0 of the snapshot is the emitter, which was listed before its burst and must survive,
    // so the check begins at 1.
    for (size_t i = 1; i < first.size(); ++i) EXPECT_FALSE(in_list(first[i]));

    set_particle_limit(0);   // lifted: bursts add up again
    e->born_ms = 0;
    update_particles(0, 0);
    // The 9 kept particles plus one burst of 4 give 13; lifting the limit does not bring back
    // those already dropped.
    EXPECT_EQ(particle_count(), 13);
}

// New particles join at the end of the list. With the emitter first, the walk goes on through the
// bystander and reaches the burst, so alpha drops from 1 to 0.75 at once. With the emitter last,
// the walk ends there and the burst keeps alpha 1 until the next update.
TEST_F(Particles, ABurstBehindTheCurrentEntryIsUpdatedInTheSameWalkUnlessTheEmitterWasLast) {
    teffect_ref fading = create_effect();
    fading->set_fade_out(1, 4);   // each update takes 0.25 off the alpha
    for (bool emitter_last : {false, true}) {
        SCOPED_TRACE(emitter_last ? "emitter last" : "emitter first");
        clear_particles();
        tparticle_ref e, bystander;
        if (emitter_last) {
            bystander = emit_particle(fading, 50, 50, 0, 0);
            e = spawn_emitter(fading, 100, 100, 3, 125, 0, 0);
        } else {
            e = spawn_emitter(fading, 100, 100, 3, 125, 0, 0);
            bystander = emit_particle(fading, 50, 50, 0, 0);
        }
        update_particles(0, 0);
        EXPECT_FLOAT_EQ(bystander->alpha, 0.75f);
        std::vector<tparticle_ref> burst;
        // The emitter does not repeat and has left the list by now, so whatever is not the
        // bystander belongs to the burst.
        for (auto& p : live())
            if (p != bystander) burst.push_back(p);
        // An empty burst would let the loop below pass without checking anything, so the size is
        // asserted first.
        ASSERT_EQ(burst.size(), 3u);
        for (auto& p : burst) EXPECT_FLOAT_EQ(p->alpha, emitter_last ? 1.0f : 0.75f);
    }
}

TEST_F(Particles, AnAnimationNeverStartsOnItsFirstFrame) {
    teffect_ref animated = create_effect();
    animated->set_animation(0, img_create(8, 8, 8, 0), 0, 7, 125);
    std::set<int> seen;
    // 400 draws are ample to meet all seven possible start frames, and the fixed seed makes the
    // outcome repeatable.
    for (int i = 0; i < 400; ++i) {
        tparticle_ref p = emit_particle(animated, 10, 10, 0, 0);
        seen.insert(p->frame);
        // Each particle draws its own frame time within 10 ms of the template's 125.
        EXPECT_GE(p->frame_ms, 115);
        EXPECT_LE(p->frame_ms, 135);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));

    // A still picture shows the template's frame on every particle.
    teffect_ref still = create_effect();
    still->set_image(img_create(8, 8, 8, 0), 5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(emit_particle(still, 10, 10, 0, 0)->frame, 5);
}

TEST_F(Particles, APlayOnceAnimationIsDrawnAtItsLastFrameAndThenGone) {
    teffect_ref smoke = create_effect();
    smoke->set_animation(1, img_create(8, 8, 8, 0), 0, 7, 125);
    tparticle_ref p = emit_particle(smoke, 100, 100, 0, 0);
    // Starting one frame before the last leaves a single step to frame 7, whatever start frame was
    // drawn.
    p->frame = 6;

    update_particles(0, 0);   // not yet time for the next frame
    EXPECT_EQ(p->frame, 6);

    // 5000 ms would cover 40 frames of 125 ms, but an update moves on by one at most, so a late
    // update cannot skip the last picture.
    p->frame_time = sys_time_ms() - 5000;   // long overdue, still only one frame on
    update_particles(0, 0);
    EXPECT_EQ(p->frame, 7);
    EXPECT_EQ(p->dead, 0);
    EXPECT_TRUE(in_list(p));

    p->frame_time = sys_time_ms() - 5000;
    update_particles(0, 0);
    EXPECT_EQ(p->frame, 7);
    // dead is 2 when a play-once animation has run out; leaving the screen or fading out gives 1.
    // The frame stays at 7 and does not run past the strip.
    EXPECT_EQ(p->dead, 2);
    EXPECT_FALSE(in_list(p));

    // A looping animation wraps to its first frame instead.
    teffect_ref stars = create_effect();
    stars->set_animation(0, img_create(8, 8, 8, 0), 0, 7, 125);
    tparticle_ref q = emit_particle(stars, 100, 100, 0, 0);
    q->frame = 7;
    q->frame_time = sys_time_ms() - 5000;
    update_particles(0, 0);
    EXPECT_EQ(q->frame, 0);
    EXPECT_TRUE(in_list(q));
}

TEST_F(Particles, FadesSpinsScalesAndGravityCountUpdatesWhileMovementFollowsFrameStep) {
    teffect_ref t = create_effect();
    // The jitters of velocity and spin are 0 here, so the results below can be exact.
    t->set_velocity(1, -2, 0);
    t->set_gravity(0.05f, 0.1f);
    t->set_fade_out(1, 10);
    t->set_scale_tween(1, 1, 2, 3, 10);
    t->set_rotation(0, 5, 0);
    tparticle_ref p = emit_particle(t, 100, 200, 0, 0);

    frame_step = 2.5f;
    // Gravity is added to the push before the move, so the first step already feels it: x = 100 +
    // 1.05 x 2.5 = 102.625 and y = 200 - 1.9 x 2.5 = 195.25.
    update_particles(0, 0);
    EXPECT_FLOAT_EQ(p->push_x, 0.05f);
    EXPECT_FLOAT_EQ(p->push_y, 0.1f);
    EXPECT_FLOAT_EQ(p->pos_x, 100 + (1 + 0.05f) * 2.5f);
    EXPECT_FLOAT_EQ(p->pos_y, 200 + (-2 + 0.1f) * 2.5f);
    EXPECT_FLOAT_EQ(p->alpha, 0.9f);
    EXPECT_FLOAT_EQ(p->rotation, 5.0f);
    EXPECT_FLOAT_EQ(p->scale_x, 1.1f);
    EXPECT_FLOAT_EQ(p->scale_y, 1.2f);

    // A step five times shorter shrinks the movement alone: alpha still loses 0.1 and the rotation
    // still gains 5 in this update.
    frame_step = 0.5f;
    float x = p->pos_x, y = p->pos_y;
    update_particles(0, 0);
    EXPECT_FLOAT_EQ(p->push_y, 0.2f);
    EXPECT_FLOAT_EQ(p->pos_x, x + (1 + 0.1f) * 0.5f);
    EXPECT_FLOAT_EQ(p->pos_y, y + (-2 + 0.2f) * 0.5f);
    EXPECT_FLOAT_EQ(p->alpha, 0.8f);
    EXPECT_FLOAT_EQ(p->rotation, 10.0f);
}

TEST_F(Particles, AParticleDiesBeyondTheMarginOnScreenOrOnceFadedBelowZero) {
    struct Case {
        const char* what;
        float x, y;
        // The offset is added to the position before the margin test: 600 + 105 = 705 is 65 past
        // the right edge and dies, while 800 - 200 = 600 is on screen.
        int ox, oy;
        float alpha;
        bool survives;
    } cases[] = {
        {"64 beyond the right edge", 640 + 64, 100, 0, 0, 1, true},
        {"65 beyond the right edge", 640 + 65, 100, 0, 0, 1, false},
        {"64 beyond the left edge", -64, 100, 0, 0, 1, true},
        {"65 beyond the left edge", -65, 100, 0, 0, 1, false},
        {"65 above the top", 100, -65, 0, 0, 1, false},
        {"64 below the bottom", 100, 480 + 64, 0, 0, 1, true},
        {"65 below the bottom", 100, 480 + 65, 0, 0, 1, false},
        {"pushed out by the offset", 600, 100, 105, 0, 1, false},
        {"pulled in by the offset", 800, 100, -200, 0, 1, true},
        {"alpha exactly 0", 100, 100, 0, 0, 0, true},
        {"alpha below 0", 100, 100, 0, 0, -0.01f, false},
    };
    teffect_ref t = still_template();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_particles();
        tparticle_ref p = emit_particle(t, 0, 0, 0, 0);
        // Position and alpha are set directly, and the template changes neither, so the update
        // judges exactly these values.
        p->pos_x = c.x;
        p->pos_y = c.y;
        p->alpha = c.alpha;
        update_particles(c.ox, c.oy);
        EXPECT_EQ(in_list(p), c.survives);
        EXPECT_EQ(p->dead, c.survives ? 0 : 1);
    }
}

TEST_F(Particles, EmittingSpreadsPositionsAndTakesDirectionsAsConfigured) {
    teffect_ref t = create_effect();
    t->set_spawn_area(-4, 4, 10, 12, 1.9f);   // the jitter counts in whole pixels: 1
    t->set_velocity(5, 6, 2);
    for (int i = 0; i < 200; ++i) {
        tparticle_ref p = emit_particle(t, 100, 200, 0, 0);
        // The area and the whole-pixel jitter add up: x runs from 100 - 4 - 1 to 100 + 4 + 1, and
        // y from 200 + 10 - 1 to 200 + 12 + 1.
        EXPECT_GE(p->pos_x, 95.0f);
        EXPECT_LE(p->pos_x, 105.0f);
        EXPECT_GE(p->pos_y, 209.0f);
        EXPECT_LE(p->pos_y, 213.0f);
        EXPECT_EQ(p->pos_x, static_cast<int>(p->pos_x));
        EXPECT_EQ(p->velocity_x, 5.0f);   // no random direction: the jitter plays no part
        EXPECT_EQ(p->velocity_y, 6.0f);
        EXPECT_EQ(p->colour, (std::array<int, 3>{255, 255, 255}));
    }

    t->random_direction = 1;
    t->random_colour = 1;
    // Black differs from every colour the random draw can give, since its components start at 1,
    // so a particle that merely copied the template would fail.
    t->colour = {0, 0, 0};
    for (int i = 0; i < 200; ++i) {
        tparticle_ref p = emit_particle(t, 100, 200, 0, 0);
        // The bounds leave out the configured 5 and 6: a random direction replaces the velocity,
        // it does not add to it.
        EXPECT_GE(p->velocity_x, -3.0f);
        EXPECT_LT(p->velocity_x, 3.0f);
        EXPECT_GE(p->velocity_y, -3.0f);
        EXPECT_LT(p->velocity_y, 3.0f);
        for (int c : p->colour) {
            EXPECT_GE(c, 1);
            EXPECT_LE(c, 255);
        }
    }

    // The template still asks for random directions, but a direction given at the call wins and is
    // taken unchanged, with no jitter.
    tparticle_ref directed = emit_particle(t, 100, 200, 0.5f, -0.25f);
    EXPECT_EQ(directed->directional, 1);
    EXPECT_EQ(directed->velocity_x, 0.5f);
    EXPECT_EQ(directed->velocity_y, -0.25f);
}

TEST_F(Particles, UpdateLeavesTheDrawingStateAsItFoundIt) {
    // An empty list is tried too, because the state must survive an update that has nothing to
    // draw.
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty list" : "particles of every kind");
        clear_particles();
        if (!empty) {
            teffect_ref coloured = still_template();
            coloured->colour = {200, 100, 50};
            coloured->set_scale(3, 2);
            coloured->set_rotation(45, 7, 0);
            coloured->set_fade_out(0.6f, 10);
            emit_particle(coloured, 100, 100, 0, 0);
            emit_particle(create_effect(), 120, 100, 0, 0);   // no picture: a small rectangle
            spawn_emitter(coloured, 50, 50, 5, 125, 0, 0);
        }
        // These values differ from the plain state restored at the end, so a reset to defaults
        // would not pass for a proper restore.
        gfx_set_blend(5);
        gfx_set_color(10, 20, 30);
        gfx_set_alpha(0.25);
        gfx_set_scale(1.5, 0.5);
        gfx_set_rotation(33);

        update_particles(-10, 20);
        // The emitter is last in the list, so its burst is first handled by this second update.
        update_particles(-10, 20);

        int r, g, b;
        gfx_get_color(r, g, b);
        double sx, sy;
        gfx_get_scale(sx, sy);
        EXPECT_EQ(gfx_get_blend(), 5);
        EXPECT_EQ(r, 10);
        EXPECT_EQ(g, 20);
        EXPECT_EQ(b, 30);
        EXPECT_DOUBLE_EQ(gfx_get_alpha(), 0.25);
        EXPECT_DOUBLE_EQ(sx, 1.5);
        EXPECT_DOUBLE_EQ(sy, 0.5);
        EXPECT_DOUBLE_EQ(gfx_get_rotation(), 33.0);
    }
    // The fixture does not reset the drawing state, so the test puts plain values back for
    // whatever draws next.
    gfx_set_blend(3);
    gfx_set_color(255, 255, 255);
    gfx_set_alpha(1);
    gfx_set_scale(1, 1);
    gfx_set_rotation(0);
}

TEST_F(Particles, AnEmitterWithoutATemplateBurstsNothing) {
    // The emitter is used up like any other, so the list ends empty and not with a stuck entry.
    tparticle_ref e = spawn_emitter(nullptr, 10, 10, 5, 125, 0, 0);
    update_particles(0, 0);
    EXPECT_EQ(list_count(*particle_list), 0);
}

}  // namespace
