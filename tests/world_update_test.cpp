// The per-frame object walk: generators, placed commands, the timed specials, the removal of what
// is gone, the drawing state left behind. Small levels built with the real constructors; the
// virtual clock moves only when a test advances it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "services/log.h"
#include "world_play_fixture.h"

namespace {

// Pixel centre of a 64 px cell on one axis: burst(4) is 288.
int burst(int cell) { return cell * 64 + 32; }

}  // namespace

// ---- generators ----

TEST_F(PlayLevel, GeneratorEmitsInTheFirstFrameThenAfterItsPeriod) {
    struct Case {
        // The wait is the longest time without a new creature: 1000 ms in mode 1, and 1000 + 1200
        // = 2200 ms in mode 0.
        int mode, wait;  // game mode 0 adds 1200 ms to the period
    };
    for (const Case& k : {Case{1, 1000}, Case{0, 2200}}) {
        SCOPED_TRACE(k.mode);
        fresh_world();
        make_floor_map(10, 8);
        clear_particles();
        game_mode = k.mode;
        new_generator(2, 3, 2, 1, 1000);
        tentity_ref g = last_of(generator_list);

        frame(1.0f);
        ASSERT_EQ(list_count(*creature_list), 1) << "the first creature comes in the first frame";
        tentity_ref c = last_of(creature_list);
        EXPECT_EQ(c->cell_x, 2);
        EXPECT_EQ(c->cell_y, 3);
        EXPECT_EQ(c->param_d, 1);
        EXPECT_EQ(c->param_c, 2);
        EXPECT_EQ(bursts(fx_puff, burst(2), burst(3)), 1);
        // The timer takes the time of the emission, and the next period is counted from there.
        EXPECT_EQ(g->timer, now());

        // The period must be exceeded, not just reached: after exactly `wait` ms there is still
        // one creature, and 1 ms more brings the second.
        advance(k.wait);
        frame(1.0f);
        EXPECT_EQ(list_count(*creature_list), 1);
        advance(1);
        frame(1.0f);
        EXPECT_EQ(list_count(*creature_list), 2);
        EXPECT_EQ(bursts(fx_puff), 2);
    }
}

TEST_F(PlayLevel, GeneratorAtTheCreatureCapStillBurstsAndWaitsAFullPeriod) {
    new_generator(2, 3, 5, 0, 1000);
    tentity_ref g = last_of(generator_list);
    exit_reached = 1;
    creature_cap = 0;
    // The count is above the cap of 0, so the generator may not add a creature. The burst and the
    // restart of the timer must happen all the same.
    creature_count = 1;  // one more than the cap is alive somewhere
    frame(1.0f);
    EXPECT_EQ(list_count(*creature_list), 0);
    EXPECT_EQ(bursts(fx_puff, burst(2), burst(3)), 1);
    EXPECT_EQ(g->timer, now());
    // The blocked attempt restarted the period, and exactly 1000 ms is not yet past it, so no
    // second burst appears.
    advance(1000);
    frame(1.0f);
    EXPECT_EQ(bursts(fx_puff), 1);
}

TEST_F(PlayLevel, StoppedGeneratorEmitsNothing) {
    new_generator(2, 3, 2, 1, 1000);
    // The first frame would normally emit at once, so a single frame is enough to show that state
    // 2 holds the generator back.
    last_of(generator_list)->state = 2;
    frame(1.0f);
    EXPECT_EQ(list_count(*creature_list), 0);
    EXPECT_EQ(bursts(fx_puff), 0);
}

TEST_F(PlayLevel, NewCreatureTakesItsFirstStepInTheFrameItIsMade) {
    // Builds the OUT before or after the generator, which changes their places in the object list.
    // The new creature must be reached by the same walk in both cases.
    for (bool generator_last : {true, false}) {
        SCOPED_TRACE(generator_last);
        fresh_world();
        make_floor_map(10, 8);
        if (generator_last) new_out(8, 7, 1);
        new_generator(2, 3, 2, 1, 1000);
        if (!generator_last) new_out(8, 7, 1);
        frame(5.0f);
        ASSERT_EQ(list_count(*creature_list), 1);
        EXPECT_FLOAT_EQ(last_of(creature_list)->progress, 5.0f);
    }
}

// ---- placed commands ----

TEST_F(PlayLevel, TimedPlacedCommandAgesInItsLastHalfSecondAndExpires) {
    const std::string log = (std::filesystem::temp_directory_path() / "quillimo_update_log.txt").string();
    open_log(log);
    new_out(0, 0, 1);
    new_placed_command(4, 4, 2, 2000);
    tentity_ref p = last_of(placed_list);

    // At an age of exactly 1500 ms, 500 ms remain and nothing changes yet. The next millisecond
    // starts the ageing, which in one frame adds 0.05 to the scale, moves pos_x by -2 and takes 4
    // from param_a.
    advance(1500);
    frame(1.0f);
    EXPECT_EQ(p->scale_x, 1.0f);
    EXPECT_EQ(p->param_a, 100);
    advance(1);
    frame(1.0f);  // into its last 500 ms
    EXPECT_FLOAT_EQ(p->scale_x, 1.05f);
    EXPECT_FLOAT_EQ(p->scale_y, 1.05f);
    EXPECT_FLOAT_EQ(p->pos_x, -2.0f);
    EXPECT_EQ(p->param_a, 96);
    // The age is now 1501 + 499 = 2000 ms, which equals the lifetime but does not exceed it, so
    // the command stays for this frame.
    advance(499);
    frame(1.0f);
    EXPECT_EQ(p->state, 1) << "2000 ms are not yet past";
    EXPECT_TRUE(in_list(placed_list, p));
    advance(1);
    frame(1.0f);
    EXPECT_FALSE(in_list(placed_list, p));
    EXPECT_FALSE(in_list(entity_list, p));
    // Both links are cleared on removal, so the entity this test still holds no longer points into
    // the lists.
    EXPECT_EQ(p->entity_link, nullptr);
    EXPECT_EQ(p->kind_link, nullptr);
    EXPECT_EQ(bursts(fx_puff, burst(4), burst(4)), 1);
    log_enabled = 0;
    std::ifstream in(log, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The accented letter is the single byte E8, not a UTF-8 pair, so the log is read in binary
    // and searched by bytes.
    EXPECT_NE(text.find("\xe8 un comando..."), std::string::npos);
    std::filesystem::remove(log);
}

TEST_F(PlayLevel, ExpiredTimedCommandMovesTheInsertCursor) {
    // A: two timed commands; the first to expire hands the cursor to the link before it (the OUT).
    new_out(0, 0, 1);
    tentity_link out = last_out_link;
    new_placed_command(4, 4, 1, 1000);
    new_placed_command(5, 4, 1, 5000);
    // 1001 ms is past the first lifetime of 1000 but far from the second of 5000, so exactly one
    // command expires in this frame.
    advance(1001);
    frame(0.0f);
    EXPECT_EQ(insert_cursor, out);
    tentity_ref a = spawn(kind_accelerator, 7, 7, 0);
    EXPECT_EQ(a->entity_link->prev_link(), out) << "the next object goes right behind the OUT";

    // B: a permanent command placed after the timed one; the cursor goes to it.
    fresh_world();
    make_floor_map(10, 8);
    new_out(0, 0, 1);
    new_placed_command(4, 4, 1, 1000);
    new_placed_command(5, 4, 1, -1);
    // Kept before the timed command expires, to show that the cursor ends on this link and not on
    // the OUT as in part A.
    tentity_link permanent = last_of(placed_list)->entity_link;
    EXPECT_EQ(last_placed_timed, 0);
    advance(1001);
    frame(0.0f);
    EXPECT_EQ(insert_cursor, permanent);
    EXPECT_EQ(list_count(*placed_list), 1);
}

TEST_F(PlayLevel, PlacedCommandOnAClearingFloorGoesOnlyWhileInView) {
    new_out(0, 0, 1);
    tentity_link out = last_out_link;
    new_placed_command(4, 4, 1, -1);
    tentity_ref p = last_of(placed_list);
    EXPECT_EQ(saved_cursor, p->entity_link);
    map_cell(4, 4, 0).tile = 6;
    // Moves cell (4, 4), whose centre is at x 288, far off the left side of the screen.
    scroll_x = -2000;
    frame(1.0f);
    EXPECT_TRUE(in_list(placed_list, p)) << "out of view it is not tested";
    scroll_x = 0;
    frame(1.0f);
    EXPECT_FALSE(in_list(placed_list, p));
    EXPECT_FALSE(in_list(entity_list, p));
    EXPECT_EQ(bursts(fx_puff, burst(4), burst(4)), 1);
    EXPECT_EQ(saved_cursor, out) << "no cursor is left on a link that left the list";
    EXPECT_EQ(insert_cursor, out);
}

TEST_F(PlayLevel, PermanentPlacedCommandNeverExpires) {
    new_out(0, 0, 1);
    new_placed_command(4, 4, 1, -1);
    tentity_ref p = last_of(placed_list);
    advance(1000000);
    frame(1.0f);
    EXPECT_TRUE(in_list(entity_list, p));
    EXPECT_EQ(p->param_a, 100);
}

// ---- the timed specials ----

TEST_F(PlayLevel, ToggleTrapSwitchesAfterDelayAndPeriod) {
    // The arguments after the cell fill param_a, param_b and param_c: a toggle trap with a delay
    // of 500 ms and a period of 1000 ms.
    tentity_ref trap = spawn(kind_special, 5, 5, 2, 500, 1000);
    EXPECT_EQ(map_cell(5, 5, 0).tile, 6);
    std::vector<int> states;
    // Each switch needs more than 500 + 1000 = 1500 ms since the last one. The trap is therefore
    // still off at 1500, on at 1501, still on 1500 ms later and off again after 1 ms more.
    for (int ms : {1500, 1, 1500, 1}) {
        advance(ms);
        frame(1.0f);
        states.push_back(trap->param_d);
    }
    EXPECT_EQ(states, (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(PlayLevel, RotatingArrowTurnsEveryPeriod) {
    // A period of 0 becomes 2000 ms, so the arrow still stands at exactly 2000 and turns at 2001.
    tentity_ref arrow = spawn(kind_special, 5, 5, 0, 0, 0);
    const int made = arrow->timer;
    advance(2000);
    frame(1.0f);
    EXPECT_EQ(arrow->timer, made);
    EXPECT_EQ(arrow->param_b, 0);
    advance(1);
    frame(1.0f);
    EXPECT_EQ(arrow->timer, now());
    // The new direction is not fixed, so only its range is tested. Each direction owns four
    // pictures: direction 3 uses frames 8 to 11.
    ASSERT_GE(arrow->param_b, 1);
    ASSERT_LE(arrow->param_b, 4);
    EXPECT_EQ(arrow->frame, (arrow->param_b - 1) * 4);
    EXPECT_EQ(arrow->last_frame, (arrow->param_b - 1) * 4 + 3);
}

TEST_F(PlayLevel, WandererShutInStandsStillAndLeavesOnceANeighbourOpens) {
    for (auto [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}}) map_cell(x, y, 0).tile = 0;
    tentity_ref w = spawn(kind_special, 5, 5, 4);
    // One step short of a full cell: the next step reaches 64, which makes the wanderer choose a
    // new direction. The 31 ms let that step happen.
    w->progress = 63.0f;
    advance(31);
    frame(1.0f);
    EXPECT_EQ(w->step_x, 0);
    EXPECT_EQ(w->step_y, 0);
    EXPECT_EQ(w->cell_x, 5);
    EXPECT_EQ(w->cell_y, 5);

    map_cell(6, 5, 0).tile = 1;
    w->progress = 63.0f;
    advance(31);
    frame(1.0f);
    EXPECT_EQ(w->step_x, 1);
    EXPECT_EQ(w->step_y, 0);
    EXPECT_EQ(w->cell_x, 6);
    // cell_x already names the target cell 6, while the picture has moved only one pixel from its
    // place in cell 5: 5 * 64 + 12 + 1 = 333.
    EXPECT_FLOAT_EQ(w->pos_x, 5 * 64 + 12 + 1.0f);
}

TEST_F(PlayLevel, WandererStepsAtMostOncePerFrameAfter30Ms) {
    tentity_ref w = spawn(kind_special, 5, 5, 4);
    const float x = w->pos_x, y = w->pos_y;
    advance(30);
    frame(1.0f);
    EXPECT_EQ(w->progress, 0.0f);
    advance(1);
    frame(1.0f);
    // The clock has not moved since the frame before, so this second frame must not add a step.
    frame(1.0f);
    EXPECT_EQ(w->progress, 1.0f);
    // The direction is open, so the distance is summed over both axes: one pixel on one of them.
    EXPECT_FLOAT_EQ(std::abs(w->pos_x - x) + std::abs(w->pos_y - y), 1.0f);
}

// ---- the walk as a whole ----

TEST_F(PlayLevel, WalkLeavesWhiteFullAlphaAndScaleOneAndSortsCreaturesByY) {
    // A colour other than white, so that a walk which forgot to reset it would be noticed.
    gfx_set_color(10, 20, 30);
    new_generator(1, 1, 2, 3, 1000);
    new_out(8, 6, 2);
    new_teleporter(2, 2, 7, 7, 3);
    spawn(kind_accelerator, 3, 3, 0);
    spawn(kind_colour_changer, 4, 4, 1);
    spawn(kind_special, 5, 5, 10, 1, 1);  // a taken glyph, drawn greyed
    spawn(kind_magic_bonus, 6, 6, 3, 0, 0, 3);
    new_placed_command(7, 1, 2, 3000);
    tentity_ref low = creature(2, 6, 2);
    tentity_ref high = creature(2, 1, 2);
    // Leaves 400 ms of the placed command's 3000, so it is drawn in its ageing phase with changed
    // scale and alpha, which the walk must put back.
    advance(2600);
    frame(1.0f);

    int r = 0, g = 0, b = 0;
    gfx_get_color(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(gfx_get_alpha(), 1.0);
    double sx = 0, sy = 0;
    gfx_get_scale(sx, sy);
    EXPECT_EQ(sx, 1.0);
    EXPECT_EQ(sy, 1.0);
    EXPECT_EQ(gfx_get_blend(), 3);

    std::vector<tentity_ref> creatures;
    for (TListCursor<tentity> cur(*creature_list); auto c = cur.next();) creatures.push_back(c);
    // The two creatures made here and the one the generator emits in this frame. `low` was made
    // first but stands on the lowest row, so sorting has to move it to the back.
    ASSERT_EQ(creatures.size(), 3u);
    EXPECT_EQ(creatures.front(), high);
    EXPECT_EQ(creatures.back(), low);
    EXPECT_EQ(entity_order().back(), low) << "creatures sink behind the objects above them";
}
