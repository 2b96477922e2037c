// The creature rules, each on a small level built with the real constructors on a 10 x 8 floor
// map. The virtual clock stands still unless a test moves it, and frame_step is chosen per frame.
#include <cmath>
#include <vector>

#include "world_play_fixture.h"

namespace {

// Creatures rest 12 pixels inside their 64-pixel cell, so centre(3) is 204; most bursts use the
// middle of the cell, so burst(3) is 224.
int centre(int cell) { return cell * 64 + 12; }
int burst(int cell) { return cell * 64 + 32; }

}  // namespace

// ---- arriving and the centred checks ----

TEST_F(PlayLevel, ReachesACellOnlyAtFullProgressAndMeetsItOnceInTheNextFrame) {
    // A teleporter onto its own cell, heading on to the right: each meeting leaves two bursts.
    new_teleporter(3, 2, 3, 2, 2);
    tentity_ref c = creature(2, 2, 2);

    for (int i = 0; i < 3; ++i) frame(20.0f);
    EXPECT_EQ(c->cell_x, 2);
    EXPECT_FLOAT_EQ(c->progress, 60.0f);
    EXPECT_FLOAT_EQ(c->pos_x, centre(2) + 60.0f);

    frame(20.0f);  // 80 px: the cell is reached, the excess dropped, the creature snapped
    EXPECT_EQ(c->cell_x, 3);
    EXPECT_EQ(c->progress, 0.0f);
    EXPECT_EQ(c->pos_x, float(centre(3)));
    EXPECT_EQ(c->pos_y, float(centre(2)));
    EXPECT_EQ(bursts(fx_teleport), 0) << "the new cell is met only in the next frame";

    frame(0.0f);
    EXPECT_EQ(bursts(fx_teleport), 2);
    EXPECT_EQ(bursts(fx_teleport, burst(3), 2 * 64 + 2), 1);
    frame(0.0f);  // no time passed: still centred, so it meets the cell again
    EXPECT_EQ(bursts(fx_teleport), 4);
    // The cell is met before the move: this frame still starts centred and adds two bursts, then
    // walks 20 pixels. The next one starts off centre and adds none.
    frame(20.0f);
    EXPECT_EQ(bursts(fx_teleport), 6);
    frame(20.0f);
    EXPECT_EQ(bursts(fx_teleport), 6);
    EXPECT_EQ(c->cell_x, 3);
}

TEST_F(PlayLevel, ThreeAcceleratorsFromSpeedOneGiveTwoFourFour) {
    // Speed doubles at an accelerator but does not stay above 4. Progress beyond 64 is dropped on
    // arrival, so even at speed 4 a frame crosses one cell: one frame to arrive and three meetings
    // lead from column 2 to 6.
    for (int x : {3, 4, 5}) spawn(kind_accelerator, x, 2, 0);
    tentity_ref c = creature(2, 2, 2);
    frame(64.0f);  // one cell per frame from here on
    std::vector<int> speeds;
    for (int i = 0; i < 3; ++i) {
        frame(64.0f);
        speeds.push_back(c->speed);
    }
    EXPECT_EQ(speeds, (std::vector<int>{2, 4, 4}));
    EXPECT_EQ(c->cell_x, 6);
}

TEST_F(PlayLevelWithSound, AcceleratorSoundStartsAtMostOncePer150Ms) {
    accelerator_sound = probe_;
    spawn(kind_accelerator, 3, 2, 0);
    spawn(kind_accelerator, 3, 4, 0);
    tentity_ref a = creature(3, 2, 2);
    tentity_ref b = creature(3, 4, 2);

    frame(0.0f);  // both meet an accelerator in the same millisecond
    EXPECT_EQ(sounds_playing(), 1);
    EXPECT_EQ(accel_sound_time, now());
    const int first = now();
    // Both accelerators share accel_sound_time, and a suppressed sound leaves it unchanged. The
    // gap is therefore measured from the last sound that really started: 150 ms is too short and
    // 151 ms passes.
    advance(150);
    frame(0.0f);
    EXPECT_EQ(a->speed, 4);
    EXPECT_EQ(sounds_playing(), 1) << "150 ms is not more than 150 ms";
    EXPECT_EQ(accel_sound_time, first);
    advance(1);
    frame(0.0f);
    EXPECT_EQ(sounds_playing(), 2);
    EXPECT_EQ(accel_sound_time, now());
    EXPECT_EQ(b->speed, 4) << "the movement lowers what the accelerator doubled";
}

// ---- teleporters ----

TEST_F(PlayLevelWithSound, TeleporterWithRandomExitStartsItsSoundTwice) {
    teleporter_sound = probe_;
    new_teleporter(3, 2, 6, 5, 5);
    tentity_ref c = creature(3, 2, 2);
    frame(0.0f);
    EXPECT_EQ(sounds_playing(), 2);
    EXPECT_EQ(c->cell_x, 6);
    EXPECT_EQ(c->cell_y, 5);
    EXPECT_EQ(c->pos_x, float(centre(6)));
    EXPECT_EQ(c->pos_y, float(centre(5)));
    // Exit code 5 draws the direction, so the test accepts 1 to 4 and requires the step to match.
    // The bounds are asserted because param_c then indexes dir_dx and dir_dy.
    ASSERT_GE(c->param_c, 1);
    ASSERT_LE(c->param_c, 4);
    EXPECT_EQ(c->step_x, dir_dx[c->param_c]);
    EXPECT_EQ(c->step_y, dir_dy[c->param_c]);
    EXPECT_EQ(bursts(fx_teleport, burst(3), burst(2)), 1);
    EXPECT_EQ(bursts(fx_teleport, burst(6), 5 * 64 + 2), 1);
}

TEST_F(PlayLevel, TeleporterWithAnUnknownExitKeepsTheStepAndStoresTheCode) {
    // Code 7 is neither a direction nor the random code. The creature still moves to the new cell
    // and keeps heading down, so param_c no longer tells its heading.
    new_teleporter(3, 2, 6, 5, 7);
    tentity_ref c = creature(3, 2, 3);
    frame(0.0f);
    EXPECT_EQ(c->cell_x, 6);
    EXPECT_EQ(c->step_x, 0);
    EXPECT_EQ(c->step_y, 1);
    EXPECT_EQ(c->param_c, 7);
}

TEST_F(PlayLevel, TeleportedCreatureTurnsAtItsDestinationInTheSameFrame) {
    new_teleporter(3, 2, 6, 5, 2);
    // Teleporters act before placed commands within a frame. The exit first sets direction 2, then
    // the command at (6, 5) turns it to 3, and the move of 1 pixel already goes down.
    new_placed_command(6, 5, 3, -1);
    tentity_ref c = creature(3, 2, 2);
    frame(1.0f);
    EXPECT_EQ(c->cell_x, 6);
    EXPECT_EQ(c->cell_y, 5);
    EXPECT_EQ(c->step_x, 0);
    EXPECT_EQ(c->step_y, 1);
    EXPECT_EQ(c->param_c, 3);
    EXPECT_FLOAT_EQ(c->pos_y, centre(5) + 1.0f) << "and walks on the same frame";
}

TEST_F(PlayLevel, TeleportedOntoAHoleIsLostInTheNextFrame) {
    new_teleporter(3, 2, 6, 5, 2);
    // The hole test runs ahead of the teleporters, so a creature put on a hole survives the frame
    // that brought it there. By the next frame it has walked 1 pixel and is lost all the same, so
    // the hole test needs no centring.
    map_cell(6, 5, 0).tile = 0;
    tentity_ref c = creature(3, 2, 2);
    frame(1.0f);
    EXPECT_EQ(c->state, 1);
    EXPECT_EQ(c->cell_x, 6);
    frame(1.0f);
    EXPECT_EQ(c->state, -1);
    EXPECT_EQ(bursts(fx_destroy, int(c->pos_x + 32.0f), int(c->pos_y + 32.0f)), 1);
    EXPECT_EQ(creatures_lost, 1);
}

// ---- holes and the map edge ----

TEST_F(PlayLevel, HoleBurstsAtTheInsetPointAndTheCreatureLeavesOneFrameLater) {
    map_cell(4, 3, 0).tile = 0;
    tentity_ref c = creature(3, 3, 2);
    frame(64.0f);  // arrives on the hole
    EXPECT_EQ(c->state, 1);
    frame(5.0f);
    EXPECT_EQ(c->state, -1);
    // The burst is placed 32 pixels from the creature's position, which is itself inset by 12: 4 *
    // 64 + 44 = 300, not the cell's middle at 288.
    EXPECT_EQ(bursts(fx_destroy, 4 * 64 + 44, 3 * 64 + 44), 1);
    EXPECT_EQ(c->pos_x, float(centre(4))) << "a creature lost in a hole does not move on";
    EXPECT_TRUE(in_list(creature_list, c)) << "the walk unlinks it only in the next frame";
    EXPECT_TRUE(in_list(entity_list, c));
    frame(5.0f);
    EXPECT_FALSE(in_list(creature_list, c));
    EXPECT_FALSE(in_list(entity_list, c));
    EXPECT_EQ(creatures_lost, 1);
    EXPECT_EQ(creature_count, 0);
}

TEST_F(PlayLevel, LeavingTheMapBurstsOnTheCellBeyondTheEdge) {
    struct Case {
        int x, y, direction, off_x, off_y;
    };
    // Each creature starts on an edge cell facing out, and one frame of 64 takes it over: from
    // column 0 to -1, whose burst is at -64 + 32 = -32.
    const Case cases[] = {{0, 3, 4, -1, 3}, {4, 0, 1, 4, -1}, {9, 3, 2, 10, 3}, {4, 7, 3, 4, 8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.direction);
        clear_particles();
        creatures_lost = 0;
        tentity_ref c = creature(k.x, k.y, k.direction);
        frame(64.0f);
        EXPECT_EQ(c->state, -1);
        EXPECT_EQ(c->cell_x, k.off_x);
        EXPECT_EQ(c->cell_y, k.off_y);
        EXPECT_EQ(bursts(fx_destroy, burst(k.off_x), burst(k.off_y)), 1);
        EXPECT_EQ(creatures_lost, 1);
        EXPECT_FALSE(in_list(creature_list, c)) << "gone from the lists in the same frame";
        EXPECT_FALSE(in_list(entity_list, c));
    }
}

// ---- colour changers, arrows, OUTs ----

TEST_F(PlayLevel, ColourChangerComesBeforeTheOutOnTheSameCell) {
    // The creature arrives with colour 1, which this OUT would let walk by. Recolouring first
    // makes it 2, so it is taken and counted in record 2. The OUT is built before the changer, yet
    // the changer acts first.
    new_out(3, 2, 2);
    spawn(kind_colour_changer, 3, 2, 2);
    tentity_ref c = creature(3, 2, 2, 1);
    frame(1.0f);
    EXPECT_EQ(c->param_d, 2);
    EXPECT_EQ(c->state, -1);
    EXPECT_EQ(tlimit_table[2].counter, 1);
    EXPECT_EQ(tlimit_table[1].counter, 0);
    EXPECT_EQ(creature_count, 0);
    EXPECT_EQ(bursts(fx_arrived, burst(3), burst(2)), 1);
    EXPECT_FALSE(in_list(creature_list, c));
    EXPECT_FALSE(in_list(entity_list, c));
}

TEST_F(PlayLevel, ArrowsTurnByTheirDirection) {
    struct Case {
        int arrow_direction, step_x, step_y, code;
    };
    // Direction 0 (a rotating arrow before its first turn) lets the creature pass straight on.
    const Case cases[] = {{0, 1, 0, 0}, {3, 0, 1, 3}, {4, -1, 0, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.arrow_direction);
        // All cases use cell (3, 2), so an arrow left from the case before would turn this
        // creature too.
        fresh_world();
        make_floor_map(10, 8);
        spawn(kind_special, 3, 2, 0, k.arrow_direction);
        tentity_ref c = creature(3, 2, 2);
        frame(0.0f);
        EXPECT_EQ(c->step_x, k.step_x);
        EXPECT_EQ(c->step_y, k.step_y);
        EXPECT_EQ(c->param_c, k.code);
    }
}

TEST_F(PlayLevel, ArrowOfRandomDirectionKeepsTheDirectionItDrew) {
    tentity_ref arrow = spawn(kind_special, 3, 2, 0, 5);
    tentity_ref c = creature(3, 2, 2);
    frame(0.0f);
    // A random arrow still holds 5 after construction. This frame replaces it in param_b with the
    // drawn direction, and the creature takes that same value.
    ASSERT_GE(arrow->param_b, 1);
    ASSERT_LE(arrow->param_b, 4);
    EXPECT_EQ(c->param_c, arrow->param_b);
    EXPECT_EQ(c->step_x, dir_dx[arrow->param_b]);
    EXPECT_EQ(c->step_y, dir_dy[arrow->param_b]);
}

TEST_F(PlayLevel, OutsCountByTheirColourAndWhiteOnesCountBoth) {
    struct Case {
        int out_colour, creature_colour;
        std::vector<int> counters;
        bool saved;
    };
    // A creature taken by a white OUT adds one to record 0 and one to the record of its own
    // colour. For colour 2 that gives 1 and 1; for colour 0 both fall on the same record, giving
    // 2.
    const Case cases[] = {
        {0, 2, {1, 0, 1, 0, 0}, true},
        {0, 0, {2, 0, 0, 0, 0}, true},
        {2, 2, {0, 0, 1, 0, 0}, true},
        {3, 1, {0, 0, 0, 0, 0}, false},  // another colour: it walks on across the OUT
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "OUT " << k.out_colour << ", creature " << k.creature_colour);
        fresh_world();
        make_floor_map(10, 8);
        new_out(3, 2, k.out_colour);
        tentity_ref c = creature(3, 2, 2, k.creature_colour);
        frame(1.0f);
        std::vector<int> counters;
        for (const tlimit& r : tlimit_table) counters.push_back(r.counter);
        EXPECT_EQ(counters, k.counters);
        EXPECT_EQ(exit_reached, 1);
        EXPECT_EQ(c->state, k.saved ? -1 : 1);
        EXPECT_EQ(creature_count, k.saved ? 0 : 1);
        EXPECT_EQ(in_list(creature_list, c), !k.saved);
        if (!k.saved) {
            EXPECT_FLOAT_EQ(c->pos_x, centre(3) + 1.0f);
        }
    }
}

// ---- losses ----

TEST_F(PlayLevel, KillCreatureHasThreeOutcomesByGameModeAndRecords) {
    struct Case {
        const char* what;
        int mode, colour, done;
        int blue, red;  // counters of the active records 1 and 2, from 10 each
    };
    // Normally the loss costs the creature's own record 1. If that record is inactive or absent,
    // each active record loses 1 instead. If it is done and the mode is 1, both happen: red falls
    // from 10 to 8 and blue to 9.
    const Case cases[] = {
        {"own colour, mode 0", 0, 2, 0, 10, 9},
        {"own colour, mode 1, not done", 1, 2, 0, 10, 9},
        {"own colour done, mode 0", 0, 2, 1, 10, 9},
        {"own colour done, mode 1", 1, 2, 1, 9, 8},
        {"colour without an OUT", 1, 3, 0, 9, 9},
        {"colour without a record", 0, 6, 0, 9, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        create_tlimit_table();
        clear_particles();
        creatures_lost = 0;
        for (int colour : {1, 2}) {
            tlimit_table[colour].active = 1;
            tlimit_table[colour].counter = 10;
        }
        tlimit_table[2].done = k.done;
        game_mode = k.mode;
        tentity_ref c = creature(4, 4, 2, k.colour);
        const int alive = creature_count;
        EXPECT_EQ(kill_creature(5, 6, *c, 0), 0);
        EXPECT_EQ(tlimit_table[1].counter, k.blue);
        EXPECT_EQ(tlimit_table[2].counter, k.red);
        EXPECT_EQ(tlimit_table[0].counter, 0) << "inactive records never move";
        EXPECT_EQ(c->state, -1);
        EXPECT_EQ(creature_count, alive - 1);
        EXPECT_EQ(creatures_lost, 1);
        EXPECT_EQ(bursts(fx_destroy, burst(5), burst(6)), 1);
    }
    tentity_ref c = creature(4, 4, 2, 1);
    kill_creature(300, 200, *c, 1);
    EXPECT_EQ(bursts(fx_destroy, 300, 200), 1) << "with the pixel flag the point is used as it is";
}

TEST_F(PlayLevel, TwoDeadlySpecialsOnOneCellCostTheCreatureOnce) {
    tlimit_table[1].active = 1;
    tlimit_table[1].counter = 5;
    spawn(kind_special, 3, 2, 3);
    spawn(kind_special, 3, 2, 3);
    tentity_ref c = creature(3, 2, 2, 1);
    frame(1.0f);
    EXPECT_EQ(c->state, -1);
    // The second hazard must skip a creature whose state is already -1; otherwise the counter
    // would drop from 5 to 3.
    EXPECT_EQ(tlimit_table[1].counter, 4);
    EXPECT_EQ(creatures_lost, 1);
    EXPECT_EQ(bursts(fx_destroy), 1);
}

TEST_F(PlayLevel, TrapsAreDeadlyOnlyWhenArmed) {
    tentity_ref timed = spawn(kind_special, 3, 2, 1);
    tentity_ref toggle = spawn(kind_special, 3, 4, 2, 500, 1000);
    tentity_ref a = creature(3, 2, 2);
    tentity_ref b = creature(3, 4, 2);
    frame(0.0f);  // timed trap in frame 17, toggle trap off
    EXPECT_EQ(a->state, 1);
    EXPECT_EQ(b->state, 1);
    // The two traps arm differently: the timed one by the frame it shows, harmless at 17 and
    // deadly at 19, the toggle one by param_d.
    timed->frame = 19;
    toggle->param_d = 1;
    timed->frame_time = toggle->frame_time = now();  // no animation step in this frame
    frame(0.0f);
    EXPECT_EQ(a->state, -1);
    EXPECT_EQ(b->state, -1);
}

TEST_F(PlayLevel, GlyphsAreTakenOnlyInTheirOrder) {
    glyph_total = 2;
    tentity_ref second = spawn(kind_special, 3, 2, 10, 2);
    tentity_ref first = spawn(kind_special, 4, 2, 10, 1);
    // A scroll other than 0 shows that the screen point is turned into map coordinates by
    // subtracting it: 1 * 32 + 44 - (-10) = 86.
    scroll_x = -10;
    creature(3, 2, 2);
    frame(64.0f);  // meets glyph 2 first: out of order, nothing
    EXPECT_EQ(glyphs_taken, 0);
    EXPECT_EQ(second->param_c, 0);
    frame(64.0f);
    EXPECT_EQ(glyphs_taken, 1);
    EXPECT_EQ(first->param_c, 1);
    EXPECT_EQ(bursts(fx_sparkle, burst(4), burst(2)), 1);
    EXPECT_EQ(bursts(fx_glyph, 1 * 32 + 44 + 10, 22), 1) << "a fixed screen point beside the glyph row";
    EXPECT_EQ(glyph_done, 0);
    // Glyph 2 is due now that one has been taken, so a second creature on the same cell gets it,
    // and reaching glyph_total sets glyph_done.
    creature(3, 2, 2);
    frame(0.0f);
    EXPECT_EQ(glyphs_taken, 2);
    EXPECT_EQ(second->param_c, 1);
    EXPECT_EQ(glyph_done, 1);
}

// ---- painting ----

TEST_F(PlayLevel, PaintingNeedsNoCentringAndNeverTakesTilesZeroOrSix) {
    map_cell(3, 2, 0).tile = 6;
    tentity_ref c = creature(2, 2, 2);
    // Walks 10 pixels with painting off, so that the first painting frame finds the creature
    // between cells.
    frame(10.0f);
    paint_mode = 1;
    frame(10.0f);  // half-way through its step
    EXPECT_EQ(map_cell(2, 2, 0).painted, 1);
    EXPECT_EQ(painted_count, 1);
    frame(10.0f);
    EXPECT_EQ(painted_count, 1) << "a cell counts once";
    frame(64.0f);  // onto the tile-6 cell
    frame(10.0f);
    EXPECT_EQ(c->cell_x, 3);
    EXPECT_EQ(map_cell(3, 2, 0).painted, 0);
    EXPECT_EQ(painted_count, 1);

    map_cell(6, 6, 0).tile = 0;
    tentity_ref d = creature(6, 6, 2);
    frame(0.0f);
    EXPECT_EQ(d->state, -1);
    EXPECT_EQ(map_cell(6, 6, 0).painted, 0);
    EXPECT_EQ(painted_count, 1);
}

// ---- drawing ----

TEST_F(PlayLevel, CreatureOutOfViewKeepsWalkingButItsAnimationRests) {
    tentity_ref c = creature(2, 2, 2);
    // Moves the view far away. The 200 ms make an animation step due, so a frame still at 0 shows
    // that the step was withheld, not that it was too early.
    scroll_x = -2000;
    advance(200);
    frame(3.0f);
    EXPECT_EQ(c->frame, 0);
    EXPECT_FLOAT_EQ(c->progress, 3.0f);
    // The clock has not moved since, so the step is still due and is taken as soon as the creature
    // is back in view.
    scroll_x = 0;
    frame(3.0f);
    EXPECT_EQ(c->frame, 1);
    EXPECT_EQ(c->frame_time, now());
}
