// Fading pictures (alpha and channel volume per update, the end of a fade, the drawing state they
// leave) and notices (their turns, fading and placement), on a dummy-driver display.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/sound.h"
#include "platform/sys.h"
#include "widgets/fades_notices.h"
#include "widgets_fixture.h"

namespace {

// Steps fades and notices by hand, one update or draw call at a time, and checks their state and
// the pixels they leave on a 640x480 display. Fades and notices live in global lists, so both
// fixtures empty their list before and after a test to keep tests independent. The picture made
// here is plain white, which lets a fade's alpha be read straight from the grey it draws on black.
// Notice turns run on the clock, so those tests move a start time back instead of waiting.
class WidgetsFade : public WidgetDisplay {
protected:
    void SetUp() override {
        WidgetDisplay::SetUp();
        clear_fades();
        picture = solid_picture(16, 16, {{255, 255, 255}});
    }
    void TearDown() override {
        clear_fades();
        rt_handle_release(picture);
    }
    int picture = 0;
};

TEST_F(WidgetsFade, FadeOutTakesTwentyUpdatesAndTheVolumeAlong) {
    tfade_ref fade = create_fade(picture, 0);
    EXPECT_EQ(fade->colour, (std::array<int, 3>{255, 255, 255}));
    fade->fade_out(2000);
    TSoundChannelRef channel = snd_new_channel();
    // This has to follow fade_out: a channel handed over before a fade is started is ignored, as
    // the next test shows.
    fade->fade_channel(channel, 0.5f);
    EXPECT_EQ(fade->channel, channel);

    for (int update = 1; update <= 19; ++update) {
        gfx_clear();
        // One call both advances the fade and draws it, so it must run exactly once per pass for
        // the update number to match.
        ASSERT_EQ(update_fades(), 0) << "update " << update;
        // The volume loses 0.05 per update like the alpha, but starts at 0.5. It reaches 0 on the
        // 10th update and is held there while the picture goes on fading.
        if (update < 10)
            EXPECT_NEAR(fade->volume, 0.5f - 0.05f * update, 1e-6) << "update " << update;
        else
            EXPECT_EQ(fade->volume, 0.0f) << "update " << update;
        // White over black at the remaining alpha, rounded: update 1 gives 255 * 0.95 + 0.5, cut
        // to 242, and update 19 gives 13. near() allows 3 steps either way.
        const int grey = static_cast<int>(255 * (1.0 - 0.05 * update) + 0.5);
        EXPECT_TRUE(near(pixel_at(5, 5), {grey, grey, grey})) << "update " << update << " drew " << pixel_at(5, 5);
    }
    // The single-precision sum lands just below 0 on the 20th update: finished, nothing drawn.
    gfx_clear();
    EXPECT_EQ(update_fades(), 1);
    EXPECT_EQ(fade->finished, 1);
    EXPECT_EQ(pixel_at(5, 5), (rgb{0, 0, 0}));
    EXPECT_EQ(update_fades(), 1) << "a finished fade stays finished";
}

TEST_F(WidgetsFade, ChannelIsTakenOnlyAfterAFadeIsStarted) {
    tfade_ref fade = create_fade(picture, 0);
    fade->fade_channel(snd_new_channel(), 0.5f);
    EXPECT_EQ(fade->channel, nullptr);
    fade->fade_out(2000);
    // Starting the fade afterwards does not bring back the 0.5 offered too early.
    EXPECT_EQ(fade->volume, 0.0f);
}

TEST_F(WidgetsFade, VolumeIsClampedIntoZeroToOne) {
    tfade_ref fade = create_fade(picture, 0);
    fade->fade_in(2000);
    fade->fade_channel(snd_new_channel(), 0.98f);
    EXPECT_EQ(fade->update_fade(), 0);
    // 0.98 plus one step of 0.05 would be 1.03, so the upper limit applies.
    EXPECT_EQ(fade->volume, 1.0f);
    EXPECT_NEAR(fade->alpha, 0.05f, 1e-6);
}

TEST_F(WidgetsFade, UpdateFadesReportsTheLastFadeOnly) {
    EXPECT_EQ(update_fades(), 0) << "no fades";
    tfade_ref slow = create_fade(picture, 0);
    slow->fade_out(2000);
    tfade_ref quick = create_fade(picture, 0);
    quick->fade_out(50);   // -2 per update: over at once
    // The result is 1 although slow is still running, because quick was added last. The second
    // half swaps the order and gets 0 although quick has finished.
    EXPECT_EQ(update_fades(), 1);
    EXPECT_EQ(slow->finished, 0);

    clear_fades();
    EXPECT_EQ(list_count(*fade_list), 0);
    // The reference held here outlives the list entry, and clearing has reset its image handle.
    EXPECT_EQ(slow->image, 0);
    quick = create_fade(picture, 0);
    quick->fade_out(50);
    slow = create_fade(picture, 0);
    slow->fade_out(2000);
    EXPECT_EQ(update_fades(), 0);
    EXPECT_EQ(quick->finished, 1);
}

TEST_F(WidgetsFade, UpdateLeavesTheDrawingStateAsFound) {
    tfade_ref fade = create_fade(picture, 0);
    fade->fade_out(2000);
    // These values differ from the ones the fixture sets, so a fade that merely restored defaults
    // would be caught.
    gfx_set_blend(1);
    gfx_set_alpha(0.7);
    gfx_set_color(1, 2, 3);
    gfx_set_scale(2, 3);
    fade->update_fade();
    int r = 0, g = 0, b = 0;
    gfx_get_color(r, g, b);
    double sx = 0, sy = 0;
    gfx_get_scale(sx, sy);
    EXPECT_EQ(gfx_get_blend(), 1);
    EXPECT_EQ(gfx_get_alpha(), 0.7);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 3);
    // The picture is 16 pixels wide, so at scale 1 it ends at x 15. At the scale of 2 set above it
    // would reach x 31 and leave ink in the searched area.
    EXPECT_EQ(find_ink(20, 0).x0, -1) << "drawn at scale 1, not enlarged";
}

class WidgetsNotice : public WidgetDisplay {
protected:
    void SetUp() override {
        WidgetDisplay::SetUp();
        clear_notices();
    }
    void TearDown() override { clear_notices(); }

    // Needs a current notice: the link is followed without a check, so call this only after
    // add_notice.
    static tnotice& current() { return *current_notice_link->value; }
    // Ends the current notice's turn.
    static void expire_current() { current().start_ms = sys_time_ms() - current().current_ms - 1; }
};

TEST_F(WidgetsNotice, NoticesTakeTurnsInListOrder) {
    draw_notices(-1, 100);   // an empty list does nothing
    add_notice("A", 2000, 1, -1, -1);
    add_notice("B", 2000, 1, -1, -1);
    add_notice("C", 2000, 1, -1, -1);
    EXPECT_EQ(current().text, "A");
    EXPECT_EQ(current().fixed, 0);
    EXPECT_EQ(current().current_ms, 2000);

    draw_notices(-1, 100);
    EXPECT_EQ(current().text, "A") << "its turn is not over";
    EXPECT_NEAR(current().alpha, 0.99f, 1e-6);

    for (const char* next : {"B", "C", "A"}) {
        // Taken before the draw, because current() names the next notice once the turn has passed
        // on.
        tnotice& ending = current();
        expire_current();
        draw_notices(-1, 100);
        EXPECT_EQ(current().text, next);
        EXPECT_EQ(ending.alpha, 1.0f) << "ready for its next turn";
        // The new turn starts at the moment of the switch, with 50 ms of slack for the time
        // between the draw and this check.
        EXPECT_GE(current().start_ms, sys_time_ms() - 50);
    }

    // The loop ended on A, so this moves on to B. Adding D then has a visible effect, since the
    // turn jumps back to A.
    expire_current();
    draw_notices(-1, 100);
    EXPECT_EQ(current().text, "B");
    add_notice("D", 2000, 1, -1, -1);
    EXPECT_EQ(current().text, "A") << "a new notice restarts the cycle";
    EXPECT_EQ(last_notice_link->value->text, "D");
}

TEST_F(WidgetsNotice, SingleNoticeFadesAndReturnsAtFullAlpha) {
    add_notice("Only", 2000, 1, -1, -1);
    // Fading counts draws, about 0.01 each, while the turn counts milliseconds. A hundred quick
    // draws therefore use up the alpha well before the 2000 ms are over.
    for (int i = 0; i < 100; ++i) draw_notices(-1, 100);
    EXPECT_LT(current().alpha, 0.01f);
    gfx_clear();
    draw_notices(-1, 100);
    EXPECT_EQ(find_ink().x0, -1) << "faded out, still its turn";
    expire_current();
    draw_notices(-1, 100);
    EXPECT_EQ(current().text, "Only");
    EXPECT_EQ(current().alpha, 1.0f);
}

TEST_F(WidgetsNotice, PlacementCentresOrUsesTheFixedPosition) {
    // Where the built-in font puts the ink of "HH" drawn at (0, 0).
    font_draw_text("HH", 0, 0);
    // The glyphs do not start exactly at the drawing position. Measuring that offset once lets the
    // cases compare ink with text positions.
    const ink_box origin = find_ink();
    // Two characters of 12 pixels plus 4 make 28, so the centred case expects x 320 - 14 = 306 and
    // y 240 - 22 = 218.
    const int w = 24 + 4;
    struct Case {
        int add_x, add_y, draw_x, draw_y;
        int x, y;
    } cases[] = {
        {-1, -1, -1, -1, 320 - w / 2, 240 - 22},
        {-1, -1, 30, 60, 30, 60},
        {100, 50, -1, 300, 100, 50},
        {100, 50, 7, 7, 100, 50},
    };
    // A position given to add_notice wins over the one given to draw_notices, as the last two
    // cases show. The draw position counts only for a notice added at -1, -1.
    for (const Case& c : cases) {
        clear_notices();
        add_notice("HH", 2000, 1, c.add_x, c.add_y);
        gfx_clear();
        draw_notices(c.draw_x, c.draw_y);
        const ink_box box = find_ink();
        EXPECT_EQ(box.x0, c.x + origin.x0) << c.add_x << ", " << c.draw_x;
        EXPECT_EQ(box.y0, c.y + origin.y0) << c.add_x << ", " << c.draw_x;
    }
}

}  // namespace
