// Effect templates: defaults, the setters' exact numbers and their console messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/handles.h"
#include "platform/image.h"
#include "platform/math.h"
#include "services/display.h"
#include "services/resources.h"
#include "widgets/effect_setup.h"
#include "widgets/effects.h"
#include "widgets/particles.h"

namespace {

// Counts places where the text is directly followed by a line end. This keeps "NO IMAGE" from
// matching "NO IMAGE!", but the tail of a longer line would count as well. After a match the
// search resumes at the line end, so no match is found twice.
int count_lines(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = 0; (at = text.find(line + "\r\n", at)) != std::string::npos; at += line.size()) ++n;
    return n;
}

TEST(EffectTemplates, CreateGivesDefaultsAndJoinsTheList) {
    // effect_list is shared and keeps templates from earlier tests, so the test compares against
    // the count before and not against a fixed number.
    int before = list_count(*effect_list);
    teffect_ref t = create_effect();
    EXPECT_EQ(list_count(*effect_list), before + 1);
    EXPECT_EQ(effect_list->last_link()->value, t);
    EXPECT_EQ(t->colour, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(t->random_colour, 0);
    EXPECT_EQ(t->random_direction, 0);
    EXPECT_EQ(t->lifetime_ms, 1000);
    EXPECT_EQ(t->alpha, 1.0f);
    EXPECT_EQ(t->scale_x, 1.0f);
    EXPECT_EQ(t->scale_y, 1.0f);
    // A frame of -1 means no still frame has been set; templates that only get an animation keep
    // it.
    EXPECT_EQ(t->frame, -1);
    EXPECT_EQ(t->first_frame, 0);
    EXPECT_EQ(t->last_frame, 0);
    EXPECT_EQ(t->frame_ms, 125);
    EXPECT_EQ(t->image, nullptr);
}

TEST(EffectTemplates, SpawnAreaTakesXRangeThenYRange) {
    teffect_ref t = create_effect();
    // Five different values make any swap of two arguments show up.
    t->set_spawn_area(-1, 2, -3, 4, 5);
    EXPECT_EQ(t->area_x_min, -1.0f);
    EXPECT_EQ(t->area_x_max, 2.0f);
    EXPECT_EQ(t->area_y_min, -3.0f);
    EXPECT_EQ(t->area_y_max, 4.0f);
    EXPECT_EQ(t->area_jitter, 5.0f);
}

TEST(EffectTemplates, LifetimeIsDrawnOnceAndSharedByEveryParticle) {
    teffect_ref t = create_effect();
    // With a spread of 0 the lifetime is exact, which the tween tests rely on.
    t->set_lifetime(400, 0);
    EXPECT_EQ(t->lifetime_ms, 400);

    for (int seed = 1; seed <= 20; ++seed) {
        math_random_seed(seed);
        // The draw happens in the setter: 400 with a spread of 30 gives one value from 370 to 430,
        // stored in the template.
        t->set_lifetime(400, 30);
        EXPECT_GE(t->lifetime_ms, 370);
        EXPECT_LE(t->lifetime_ms, 430);
        EXPECT_EQ(t->lifetime_spread, 30);
    }
    int fixed = t->lifetime_ms;
    tparticle_ref a = emit_particle(t, 0, 0, 0, 0);
    tparticle_ref b = emit_particle(t, 0, 0, 0, 0);
    // Particles copy the stored value and draw nothing of their own, so both match the template.
    EXPECT_EQ(a->lifetime_ms, fixed);
    EXPECT_EQ(b->lifetime_ms, fixed);
    clear_particles();
}

TEST(EffectTemplates, TweenStepsOfMinusOneReadTheLifetimeOfTheMoment) {
    teffect_ref after = create_effect();
    after->set_lifetime(400, 0);
    // -1 steps stands for the current lifetime: (4 - 0.5) / 400 = 0.00875 per update.
    after->set_scale_tween(0.5f, 0.5f, 4, 4, -1);
    EXPECT_FLOAT_EQ(after->scale_step_x, 0.00875f);
    EXPECT_FLOAT_EQ(after->scale_step_y, 0.00875f);
    EXPECT_EQ(after->scale_x, 0.5f);
    EXPECT_EQ(after->scale_y, 0.5f);

    teffect_ref before = create_effect();
    before->set_scale_tween(0.5f, 0.5f, 4, 4, -1);
    // Too late for the tween: its step was worked out from the default lifetime of 1000, (4 - 0.5)
    // / 1000 = 0.0035, and is not recomputed. Whoever configures a template must set the lifetime
    // first.
    before->set_lifetime(400, 0);
    EXPECT_FLOAT_EQ(before->scale_step_x, 0.0035f);

    teffect_ref fade = create_effect();
    fade->set_lifetime(200, 0);
    fade->set_fade_out(1, -1);
    // The fade follows the same rule: from 1 over a lifetime of 200 is 0.005 less per update.
    EXPECT_FLOAT_EQ(fade->alpha_step, -1.0f / 200.0f);
}

TEST(EffectTemplates, FadeOutStepsDownFromItsStart) {
    teffect_ref t = create_effect();
    t->set_fade_out(1, 440);
    EXPECT_EQ(t->alpha, 1.0f);
    EXPECT_FLOAT_EQ(t->alpha_step, -1.0f / 440.0f);
    // The step depends on the start as well as the count: 0.5 / 50 = 0.01, so the alpha reaches 0
    // after 50 updates.
    t->set_fade_out(0.5f, 50);
    EXPECT_EQ(t->alpha, 0.5f);
    EXPECT_FLOAT_EQ(t->alpha_step, -0.01f);
}

TEST(EffectTemplates, RotationSpinIsFixedWithinItsJitter) {
    teffect_ref t = create_effect();
    // Both start values lie outside the possible range of -7 to -3, so the first spin drawn
    // replaces them.
    float lowest = 0.0f, highest = -100.0f;
    for (int seed = 1; seed <= 200; ++seed) {
        math_random_seed(seed);
        // The setter draws the spin once, here -5 with an offset of up to 2 either way, and keeps
        // the jitter for the particles to use again.
        t->set_rotation(0, -5, 2);
        EXPECT_EQ(t->rotation, 0.0f);
        EXPECT_EQ(t->spin_jitter, 2.0f);
        EXPECT_GE(t->spin, -7.0f);
        EXPECT_LE(t->spin, -3.0f);
        lowest = std::min(lowest, t->spin);
        highest = std::max(highest, t->spin);
    }
    // The offset really is random, not a constant inside the range.
    EXPECT_LT(lowest, -6.0f);
    EXPECT_GT(highest, -4.0f);

    // Emitting does not change the template; each particle adds its own offset.
    float spin = t->spin;
    for (int i = 0; i < 50; ++i) {
        tparticle_ref p = emit_particle(t, 0, 0, 0, 0);
        // The particle's offset comes on top of the one already in the template, so a particle can
        // turn up to 4 away from the configured -5.
        EXPECT_GE(p->spin, spin - 2.0f);
        EXPECT_LE(p->spin, spin + 2.0f);
    }
    EXPECT_EQ(t->spin, spin);
    clear_particles();
}

TEST(EffectTemplates, MissingPicturesAreReportedOnTheConsole) {
    TImageRef picture = img_create(8, 8, 2, 0);
    struct Case {
        const char* what;
        bool with_picture;
        int frame;
        // A missing picture and a frame of -1 are reported separately, so a call with both faults
        // prints the line twice.
        int messages;
    } cases[] = {
        {"picture, frame -1", true, -1, 1},
        {"no picture, frame -1", false, -1, 2},
        {"no picture, frame 3", false, 3, 1},
        {"picture, frame 3", true, 3, 0},
    };
    for (const Case& c : cases) {
        // A fresh template per case keeps the frame range at its defaults, which shows that
        // set_image does not touch it.
        teffect_ref t = create_effect();
        // The capture encloses just the setter, so no other output can add to the count.
        testing::internal::CaptureStdout();
        t->set_image(c.with_picture ? picture : nullptr, c.frame);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(count_lines(out, "NO IMAGE"), c.messages) << c.what;
        // The message does not stop the setter: even a frame of -1 is stored as given.
        EXPECT_EQ(t->frame, c.frame) << c.what;
        EXPECT_EQ(t->first_frame, 0) << c.what;
        EXPECT_EQ(t->last_frame, 0) << c.what;
    }

    teffect_ref t = create_effect();
    testing::internal::CaptureStdout();
    t->set_animation(1, nullptr, 0, 7, 100);
    t->set_animation(0, picture, 2, 5, 90);
    std::string out = testing::internal::GetCapturedStdout();
    // set_animation has its own message, with an exclamation mark. The call without a picture
    // prints it once and the call with one prints nothing.
    EXPECT_EQ(count_lines(out, "NO IMAGE!"), 1);
    EXPECT_EQ(count_lines(out, "NO IMAGE"), 0);
    EXPECT_EQ(t->image, picture);
    EXPECT_EQ(t->first_frame, 2);
    EXPECT_EQ(t->last_frame, 5);
    EXPECT_EQ(t->frame_ms, 90);
    // The second call overwrites the play-once flag of the first, so a template can go back to
    // looping.
    EXPECT_EQ(t->play_once, 0);
    EXPECT_EQ(t->frame, -1);   // the still frame is left alone
}

TEST(EffectTemplates, FreeAllDropsTheLiveParticlesTemplatesButKeepsTheParticles) {
    teffect_ref t = create_effect();
    // The picture and frame are assigned directly, which avoids the console messages of set_image.
    t->image = img_create(8, 8, 1, 0);
    t->frame = 0;
    tparticle_ref e = spawn_emitter(t, 10, 10, 3, 125, 0, 0);
    tparticle_ref p = emit_particle(t, 10, 10, 0, 0);
    // Taken as a number to compare with, so the test does not depend on what the list held before.
    int live = list_count(*particle_list);

    free_all_effects();
    EXPECT_EQ(list_count(*effect_list), 0);
    EXPECT_EQ(list_count(*particle_list), live);
    // Freeing the templates also cuts the links from live entries, the emitter's as well as the
    // particle's. The entries stay listed, so code that walks the list has to cope with a null
    // template.
    EXPECT_EQ(e->effect_template, nullptr);
    EXPECT_EQ(p->effect_template, nullptr);
    // A particle holds its own picture reference, which must be dropped along with the template.
    EXPECT_EQ(p->image, nullptr);
    clear_particles();
    EXPECT_EQ(list_count(*particle_list), 0);
}

// Every configured template against the settings it must have. Blank settings are the defaults.
TEST(ConfiguredEffects, EveryTemplateHasItsSettings) {
    // The picture globals hold integer handles, not references. They are filled before
    // setup_effects runs, since the templates are expected to carry the pictures these handles
    // resolve to.
    fx_image = rt_handle_acquire(img_create(64, 64, 16, 0));
    star_image = rt_handle_acquire(img_create(64, 64, 16, 0));
    smoke_image = rt_handle_acquire(img_create(32, 32, 16, 0));
    arrived_image = rt_handle_acquire(img_create(64, 64, 6, 0));
    result_image = rt_handle_acquire(img_create(128, 128, 4, 0));
    bonus_image = rt_handle_acquire(img_create(32, 64, 32, 0));
    screen_center_x = 320;

    // Emptying the list here makes the exact count after the setup meaningful.
    list_clear(*effect_list);
    teffect_ref* made_at_start[] = {
        &fx_celebration, &fx_sparkle, &fx_rain, &fx_result_zoom, &fx_magic_banner, &fx_destroy,
        &fx_trigger, &fx_teleport, &fx_puff, &fx_arrived, &fx_token_added, &fx_magic_pick,
        &fx_star_rain, &fx_glyph, &fx_star_burst, &fx_bonus_fountain, &fx_bonus_hit};
    // The setup works on templates that already exist: sixteen of these are configured in place,
    // and fx_magic_pick is replaced by a new one.
    for (teffect_ref* global : made_at_start) *global = create_effect();
    // Without this second handle the first template could not be told from its replacement, as the
    // global is overwritten.
    teffect_ref first_magic_pick = fx_magic_pick;

    ASSERT_EQ(setup_effects(), 0);

    // The replaced template stays in the list, unconfigured; its replacement joins at the end.
    EXPECT_EQ(list_count(*effect_list), 18);
    EXPECT_NE(fx_magic_pick, first_magic_pick);
    EXPECT_EQ(effect_list->last_link()->value, fx_magic_pick);
    EXPECT_EQ(first_magic_pick->image, nullptr);
    EXPECT_EQ(first_magic_pick->lifetime_ms, 1000);

    // NAN equals no number, so it can mark a velocity without clashing with a real setting; the
    // check has to use isnan, as a plain comparison would fail.
    const float random = NAN;   // a velocity drawn at configuration, from -1 up to 1
    // One row per template. The steps are written as the sum that makes them: 0.9f / 100 for a
    // scale going from 0.1 to 1 in 100 updates, or -1.0f / 440 for a fade from 1 in 440.
    struct Row {
        const char* name;
        teffect_ref* effect;
        // Points to the handle, which is resolved when the row is checked.
        int* picture;
        int frame, first, last, once;
        int lifetime;
        float area[5];      // x min, x max, y min, y max, jitter
        float velocity[3];  // vx, vy, jitter
        float gravity[2];
        // The jitter is compared as stored, sign included, and some rows expect a negative one.
        float scale[2];
        float scale_step[2];
        float rotation, spin, spin_jitter;   // the spin lies within spin +- jitter
        float alpha_step;
        int random_colour, random_direction;
    } rows[] = {
        {"celebration", &fx_celebration, &fx_image, 11, 0, 0, 0, 1000, {0, 0, 0, 0, 0}, {0, 0, 5}, {0, 0},
         {0.1f, 0.1f}, {0.9f / 100, 0.9f / 100}, 0, -1, 2, 0, 1, 1},
        {"sparkle", &fx_sparkle, &fx_image, 11, 0, 0, 0, 1000, {-32, 32, -16, 16, 0}, {0, -1, -1.5f}, {0, 0},
         {0.4f, 0.4f}, {0, 0}, 0, -1, 2, -1.0f / 50, 0, 0},
        {"rain", &fx_rain, &fx_image, 2, 0, 0, 0, 250, {-320, 320, -8, 8, 0}, {0, 1, 2}, {0, 0},
         {1, 1}, {0, 0}, 0, -5, 2, -1.0f / 440, 0, 0},
        {"result_zoom", &fx_result_zoom, &result_image, 0, 0, 0, 0, 250, {0, 0, 0, 0, 0}, {0, 0, 0}, {0, 0},
         {0.1f, 0.1f}, {3.9f / 250, 3.9f / 250}, 0, 0, 0, -1.0f / 440, 0, 0},
        {"magic_banner", &fx_magic_banner, &bonus_image, 1, 0, 0, 0, 1000, {0, 0, 0, 0, 0}, {0, -1, 0}, {0, 0},
         {0.1f, 0.1f}, {1.9f / 80, 1.9f / 80}, 0, 0, 0, -1.0f / 120, 0, 0},
        {"destroy", &fx_destroy, &smoke_image, -1, 0, 7, 1, 100, {-8, 8, -8, 8, 5}, {0, -1, 2}, {0, 0.01f},
         {1, 1}, {0, 0}, 0, 0, 0, 0, 0, 0},
        {"trigger", &fx_trigger, &smoke_image, -1, 0, 7, 1, 100, {-32, 32, -32, 32, 5}, {0, -1, 2}, {0, 0.01f},
         {1, 1}, {0, 0}, 0, 0, 0, 0, 0, 0},
        {"teleport", &fx_teleport, &smoke_image, -1, 8, 15, 1, 200, {-8, 8, -8, 8, 0}, {0, -1, 2}, {0, 0},
         {1, 1}, {0, 0}, 0, 0, 0, 0, 0, 0},
        {"puff", &fx_puff, &fx_image, 1, 0, 0, 0, 50, {-16, 16, -4, 4, 0}, {0, -0.5f, 1}, {0, 0},
         {1, 1}, {0, 0}, 0, 2, 2, -1.0f / 50, 0, 0},
        {"arrived", &fx_arrived, &arrived_image, -1, 0, 5, 1, 200, {0, 0, 0, 0, 0}, {0, 0, 0}, {0, 0},
         {1, 1}, {0, 0}, 0, 0, 0, -1.0f / 200, 0, 0},
        {"token_added", &fx_token_added, &fx_image, 0, 0, 0, 0, 100, {-32, 32, 0, 16, 0}, {0, -1, 2}, {0, 0},
         {0.1f, 0.1f}, {0.9f / 100, 0.9f / 100}, 0, -1, 2, -1.0f / 100, 1, 0},
        {"magic_pick", &fx_magic_pick, &fx_image, 11, 0, 0, 0, 100, {-32, 32, 0, 16, 0}, {0, -1, 2}, {0, 0},
         {1, 1}, {-0.9f / 100, -0.9f / 100}, 0, -1, 1.5f, -1.0f / 100, 0, 0},
        {"star_rain", &fx_star_rain, &star_image, -1, 0, 15, 0, 1000, {-300, 300, -8, 8, 0}, {0, 1, 2}, {0, 0.1f},
         {1, 1}, {0, 0}, 0, 0, 0, 0, 0, 0},
        {"glyph", &fx_glyph, &fx_image, 12, 0, 0, 0, 400, {0, 0, 0, 0, 0}, {0, 0, 0}, {0, 0},
         {0.5f, 0.5f}, {0.00875f, 0.00875f}, 0, 1, 2, -1.0f / 100, 0, 0},
        {"star_burst", &fx_star_burst, &star_image, -1, 0, 15, 0, 1000, {0, 0, 0, 0, 0}, {random, random, 2},
         {0, 0}, {1, 1}, {0, 0}, 0, 0, 0, 0, 0, 1},
        {"bonus_fountain", &fx_bonus_fountain, &fx_image, 0, 0, 0, 0, 1000, {-32, 32, -32, 32, 0}, {0, 0, -2},
         {0, -0.1f}, {0.1f, 0.1f}, {1.9f / 100, 1.9f / 100}, 0, -1, 2, 0, 1, 0},
        {"bonus_hit", &fx_bonus_hit, &fx_image, 0, 0, 0, 0, 1000, {-16, 16, -8, 8, 0}, {0, 0, -2},
         {0, -0.1f}, {0.1f, 0.1f}, {0.9f / 100, 0.9f / 100}, 0, -1, 2, 0, 1, 0},
    };
    // Matches the number of globals filled above. A template added there needs a row here, and
    // this count raised with it.
    ASSERT_EQ(std::size(rows), 17u);

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const teffect& t = **r.effect;
        EXPECT_EQ(t.image, rt_handle_resolve(*r.picture));
        // Two handles that both resolve to null would compare equal, so the picture itself is
        // checked too.
        EXPECT_NE(t.image, nullptr);
        EXPECT_EQ(t.frame, r.frame);
        EXPECT_EQ(t.first_frame, r.first);
        EXPECT_EQ(t.last_frame, r.last);
        // No configured template departs from the default frame time, so it is checked here and
        // has no column; the same goes for the alpha and colour below.
        EXPECT_EQ(t.frame_ms, 125);
        EXPECT_EQ(t.play_once, r.once);
        EXPECT_EQ(t.lifetime_ms, r.lifetime);
        EXPECT_EQ(t.area_x_min, r.area[0]);
        EXPECT_EQ(t.area_x_max, r.area[1]);
        EXPECT_EQ(t.area_y_min, r.area[2]);
        EXPECT_EQ(t.area_y_max, r.area[3]);
        EXPECT_EQ(t.area_jitter, r.area[4]);
        for (int axis = 0; axis < 2; ++axis) {
            float v = axis == 0 ? t.velocity_x : t.velocity_y;
            // A marked axis is checked against the range of the draw, with 1 itself excluded;
            // other axes must match exactly.
            if (std::isnan(r.velocity[axis])) {
                EXPECT_GE(v, -1.0f);
                EXPECT_LT(v, 1.0f);
            } else {
                EXPECT_EQ(v, r.velocity[axis]);
            }
        }
        EXPECT_EQ(t.velocity_jitter, r.velocity[2]);
        EXPECT_EQ(t.accel_x, r.gravity[0]);
        EXPECT_EQ(t.accel_y, r.gravity[1]);
        EXPECT_FLOAT_EQ(t.scale_x, r.scale[0]);
        EXPECT_FLOAT_EQ(t.scale_y, r.scale[1]);
        EXPECT_FLOAT_EQ(t.scale_step_x, r.scale_step[0]);
        EXPECT_FLOAT_EQ(t.scale_step_y, r.scale_step[1]);
        EXPECT_EQ(t.rotation, r.rotation);
        EXPECT_EQ(t.spin_jitter, r.spin_jitter);
        // The spin was drawn during the setup, so just its range is known: -1 with a jitter of 1.5
        // allows -2.5 to 0.5. With a jitter of 0 both bounds meet and the check is exact.
        EXPECT_GE(t.spin, r.spin - r.spin_jitter);
        EXPECT_LE(t.spin, r.spin + r.spin_jitter);
        EXPECT_EQ(t.alpha, 1.0f);
        EXPECT_FLOAT_EQ(t.alpha_step, r.alpha_step);
        EXPECT_EQ(t.colour, (std::array<int, 3>{255, 255, 255}));
        EXPECT_EQ(t.random_colour, r.random_colour);
        EXPECT_EQ(t.random_direction, r.random_direction);
    }
}

}  // namespace
