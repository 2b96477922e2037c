#pragma once
// Shared set-up of the tests of play: a fresh level model on a floor map, the virtual clock of the
// test mode (it moves only when a test advances it), effect templates to recognise bursts by, and
// an optional sound probe that counts how often a sound was started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/sound.h"
#include "platform/sys.h"
#include "platform/testmode.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "widgets/effect_setup.h"
#include "widgets/effects.h"
#include "widgets/particles.h"
#include "world/construct.h"
#include "world/creature.h"
#include "world/model.h"
#include "world/update.h"
#include "world_fixture.h"

class PlayLevel : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QUILLIMO_TEST_CLOCK", "1", 1);
        testmode_init();
        fresh_world();
        make_floor_map(10, 8);
        game_mode = 1;
        player_shape = 0;
        frame_step = 1.0f;
        paint_mode = 0;
        painted_count = 0;
        creatures_lost = 0;
        glyph_mode = glyph_total = glyphs_taken = glyph_done = 0;
        accel_sound_time = 0;
        wander_factor = 1.0f;
        for (teffect_ref* fx : {&fx_puff, &fx_destroy, &fx_teleport, &fx_arrived, &fx_sparkle, &fx_glyph})
            if (!*fx) *fx = create_effect();
        clear_particles();
    }
    void TearDown() override {
        clear_particles();
        fresh_world();
        unsetenv("QUILLIMO_TEST_CLOCK");
        testmode_init();
    }

    static int now() { return sys_time_ms(); }
    static void advance(int ms) { testmode_advance_clock(ms); }

    // One play frame with the given movement factor.
    static void frame(float step) {
        frame_step = step;
        update_entities();
    }

    // Emitters of a template standing at (x, y) in map pixels.
    static int bursts(const teffect_ref& fx, int x, int y) {
        int n = 0;
        for (TListCursor<tparticle> cur(*particle_list); auto p = cur.next();)
            if (p->effect_template == fx && p->pos_x == float(x) && p->pos_y == float(y)) ++n;
        return n;
    }
    static int bursts(const teffect_ref& fx) {
        int n = 0;
        for (TListCursor<tparticle> cur(*particle_list); auto p = cur.next();)
            if (p->effect_template == fx) ++n;
        return n;
    }

    static bool in_list(const TListRef<tentity>& list, const tentity_ref& e) {
        for (TListCursor<tentity> cur(*list); auto x = cur.next();)
            if (x == e) return true;
        return false;
    }

    static tentity_ref last_of(const TListRef<tentity>& list) {
        auto link = list->last_link();
        return link ? link->value : nullptr;
    }

    // An object of kinds 3 or 5 to 8 made as a trigger action would make it.
    static tentity_ref spawn(int kind, int x, int y, int a, int b = 0, int c = 0, int d = 0) {
        tentity_ref record = make_entity(x, y, kind, a, b, c);
        record->param_d = d;
        spawn_entity(kind, *record);
        return last_of(kind == kind_teleporter ? teleporter_list : special_list);
    }

    // A creature at (x, y) walking in direction d, of colour c.
    static tentity_ref creature(int x, int y, int d, int c = 0) { return spawn_creature(x, y, d, c); }
};

// Play tests that count sound starts: the dummy audio device, ten pool channels and one long clip
// (a staged music track) that stays playing for the length of a test. A start is a pool channel
// that plays; sounds not under test stay null and start nothing.
class PlayLevelWithSound : public PlayLevel {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        device_ = snd_open_device();
        probe_ = snd_load(std::string(QUILLIMO_STAGE_DIR) + "/music/o_title_song.ogg", 0);
    }
    static void TearDownTestSuite() {
        free_sound_channels();
        probe_ = nullptr;
        snd_close_device();
    }
    void SetUp() override {
        PlayLevel::SetUp();
        if (!device_ || !probe_ || snd_clip_length_ms(probe_) < 5000)
            GTEST_SKIP() << "no audio device or no staged music to count sound starts with";
        init_sound_channels(10);
        // Only the sound under test may start a channel.
        for (size_t i = 0; i < std::size(sounds_); ++i) {
            saved_[i] = *sounds_[i];
            *sounds_[i] = nullptr;
        }
    }
    void TearDown() override {
        stop_sound_channels(-1);
        free_sound_channels();
        for (size_t i = 0; i < std::size(sounds_); ++i) *sounds_[i] = saved_[i];
        PlayLevel::TearDown();
    }
    static int sounds_playing() {
        int n = 0;
        for (const tsnd& place : sound_pool) n += snd_is_playing(place.channel);
        return n;
    }

    TSoundClipRef* const sounds_[7] = {&teleporter_sound, &accelerator_sound, &go_sound, &destroy_sound,
                                        &click_x_sound, &glyph_sound, &sequence_ok_sound};
    TSoundClipRef saved_[7];
    static inline bool device_ = false;
    static inline TSoundClipRef probe_;
};
