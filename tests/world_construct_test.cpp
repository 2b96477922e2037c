// The constructors of map objects: what each sets, the goal records of OUTs, the specials by
// subtype, the creature cap and the wanderer's cell test.
#include <gtest/gtest.h>

#include "platform/sys.h"
#include "services/settings.h"
#include "world/construct.h"
#include "world/model.h"
#include "world_fixture.h"

namespace {

// Each test builds one or more map objects on a fresh 10 by 8 floor map and then reads back what
// the constructor stored. Objects come either from a direct call such as new_out or from a filled
// record handed to spawn_entity. The result is then looked up through the list of its kind. The
// lists, counters and goal table are globals, so the world is reset before and after each test.
class WorldConstruct : public ::testing::Test {
protected:
    void SetUp() override {
        fresh_world();
        make_floor_map(10, 8);
    }
    void TearDown() override { fresh_world(); }

    // Relies on constructors appending to the tail of the list for their kind. The list must not
    // be empty, because the tail link is dereferenced unchecked.
    tentity_ref newest(const TListRef<tentity>& list) { return list->last_link()->value; }

    // The record is only a template: the object under test is the one spawn_entity puts at the end
    // of special_list. param_d is not among the arguments given to make_entity, so it has to be
    // set before the spawn.
    tentity_ref special(int subtype, int b, int c, int d, int x = 3, int y = 2) {
        auto record = make_entity(x, y, kind_special, subtype, b, c);
        record->param_d = d;
        spawn_entity(kind_special, *record);
        return newest(special_list);
    }
};

}  // namespace

TEST_F(WorldConstruct, GeneratorStoresDirectionZeroAsRandom) {
    new_generator(1, 2, 0, 3, 900);
    tentity_ref g = newest(generator_list);
    // Direction 0 is stored as 5, while a real direction such as 4 below goes in unchanged.
    EXPECT_EQ(g->param_a, 5);
    EXPECT_EQ(g->param_b, 3);
    EXPECT_EQ(g->param_c, 900);
    EXPECT_EQ(g->timer, 0);
    // The object keeps its own link in both the common list and the list of its kind, and both
    // links are the tails.
    EXPECT_EQ(g->entity_link, entity_list->last_link());
    EXPECT_EQ(g->kind_link, generator_list->last_link());
    new_generator(1, 2, 4, 3, 900);
    EXPECT_EQ(newest(generator_list)->param_a, 4);
}

TEST_F(WorldConstruct, OutsMarkTheirColourOnce) {
    new_out(1, 1, 2);
    new_out(2, 1, 2);
    // Two OUTs of colour 2 count as a single goal. Colour 7 below adds none, yet its OUT is still
    // created, which is why the list ends up with three.
    EXPECT_EQ(goal_count, 1);
    EXPECT_EQ(tlimit_table[2].active, 1);
    new_out(3, 1, 7);  // no record for this colour
    EXPECT_EQ(goal_count, 1);
    for (int c : {0, 1, 3, 4}) EXPECT_EQ(tlimit_table[c].active, 0);
    tentity_ref out = newest(out_list);
    // Unlike a generator, an OUT holds no links to itself; last_out_link is what leads to the
    // newest one.
    EXPECT_EQ(out->entity_link, nullptr);
    EXPECT_EQ(out->kind_link, nullptr);
    EXPECT_EQ(last_out_link->value, out);
    EXPECT_EQ(list_count(*out_list), 3);
}

TEST_F(WorldConstruct, TeleporterAndTrigger) {
    new_out(0, 0, 0);
    new_teleporter(1, 1, 5, 6, 3);
    tentity_ref t = newest(teleporter_list);
    EXPECT_EQ(t->param_a, 5);
    EXPECT_EQ(t->param_b, 6);
    EXPECT_EQ(t->param_c, 3);
    EXPECT_GE(t->frame, 1);
    EXPECT_LE(t->frame, 5);
    EXPECT_EQ(t->last_frame, 10);
    EXPECT_EQ(t->param_d, 25);

    tentity record;
    record.actions = {std::make_shared<tazione>(), std::make_shared<tazione>()};
    record.actions[1]->action = 2;
    new_trigger(4, 4, record);
    tentity_ref trigger = newest(trigger_list);
    EXPECT_EQ(trigger->frame, 7);
    EXPECT_EQ(trigger->last_frame, 7);
    EXPECT_EQ(trigger->loop_frame, 7);
    ASSERT_EQ(trigger->actions.size(), 2u);
    // This compares pointers, not contents: trigger and record share the action objects, so a
    // change made through one shows in the other.
    EXPECT_EQ(trigger->actions[1], record.actions[1]);  // the record's own action objects
    EXPECT_EQ(entity_list->last_link()->value, trigger);
}

TEST_F(WorldConstruct, ArrowFramesAndRandomStart) {
    const int before = sys_time_ms();
    tentity_ref arrow = special(0, 3, 0, 0);
    // Each direction has four frames, so direction 3 starts at (3 - 1) * 4 = 8 and ends at 11. The
    // period given as 0 becomes 2000.
    EXPECT_EQ(arrow->frame, 8);
    EXPECT_EQ(arrow->last_frame, 11);
    EXPECT_EQ(arrow->loop_frame, 8);
    EXPECT_EQ(arrow->frame_ms, 425);
    EXPECT_EQ(arrow->param_b, 3);
    EXPECT_EQ(arrow->param_d, 0);
    EXPECT_EQ(arrow->param_c, 2000);
    EXPECT_GE(arrow->timer, before);

    // Both 0 and 5 ask for a turning arrow, marked by param_d 1. The start frame is one of 0, 4, 8
    // or 12, so the test checks the multiple of four and the upper bound instead of one value.
    for (int b : {0, 5}) {
        tentity_ref turning = special(0, b, 700, 0);
        EXPECT_EQ(turning->param_b, b);  // keeps its value until its first turn
        EXPECT_EQ(turning->param_d, 1);
        EXPECT_EQ(turning->param_c, 700);
        EXPECT_EQ(turning->frame % 4, 0);
        EXPECT_LE(turning->frame, 12);
        EXPECT_EQ(turning->last_frame, turning->frame + 3);
    }
}

TEST_F(WorldConstruct, SpecialsBySubtype) {
    struct Case { int subtype, b, c; int frame, last, loop, ms; };
    const Case cases[] = {
        {1, 9, 0, 17, 23, 17, 125},      // timed trap, default period
        {1, 9, 300, 17, 23, 17, 300},    // timed trap, its own period
        {3, 2, 0, 33, 33, 33, 125},      // static hazard
        {10, 4, 0, 35, 35, 35, 125},     // glyph
        {99, 0, 0, 36, 36, 36, 1825},    // decoration
        {77, 0, 0, 0, 0, 0, 125},        // unknown subtype: a plain decoration
    };
    for (const Case& c : cases) {
        tentity_ref s = special(c.subtype, c.b, c.c, 0);
        EXPECT_EQ(s->frame, c.frame) << c.subtype;
        EXPECT_EQ(s->last_frame, c.last) << c.subtype;
        EXPECT_EQ(s->loop_frame, c.loop) << c.subtype;
        EXPECT_EQ(s->frame_ms, c.ms) << c.subtype;
        // Cell 3 starts at pixel 192, and the inset of 12 puts the object at 204.
        EXPECT_EQ(s->pos_x, 3 * 64 + 12.0f);
    }
}

TEST_F(WorldConstruct, ToggleTrapTurnsItsCellIntoTile6) {
    const int before = sys_time_ms();
    // The first period of 500 pushes the timer ahead of the current time, the second one given as
    // 0 becomes 1000, and param_d is reset from 1 to 0.
    tentity_ref trap = special(2, 500, 0, 1, 4, 5);
    EXPECT_EQ(map_cell(4, 5, 0).tile, 6);
    EXPECT_EQ(trap->param_d, 0);
    EXPECT_EQ(trap->param_c, 1000);
    EXPECT_GE(trap->timer, before + 500);
    EXPECT_EQ(trap->frame, 24);
    EXPECT_EQ(trap->last_frame, 29);
    EXPECT_EQ(trap->loop_frame, 29);
}

TEST_F(WorldConstruct, WandererAndDecorationStartPoints) {
    tentity_ref w = special(4, 0, 0, 0, 3, 2);
    // The usual cell * 64 + 12 would give 204 and 140 here, so the wanderer does not start at its
    // record's cell position.
    EXPECT_EQ(w->pos_x, 320.0f);
    EXPECT_EQ(w->pos_y, 192.0f);
    EXPECT_GE(w->param_b, 1);
    EXPECT_LE(w->param_b, 4);
    // The direction varies from run to run, so the step is checked against the tables for
    // whichever one was stored.
    EXPECT_EQ(w->step_x, dir_dx[w->param_b]);
    EXPECT_EQ(w->step_y, dir_dy[w->param_b]);

    tentity_ref deco = special(50, 0, 0, 0);
    // On this map of width 10 the column lies between 2 and 8. The row is -1, just above the map,
    // and step_y 1 leads down into it.
    EXPECT_GE(deco->cell_x, 2);
    EXPECT_LE(deco->cell_x, map_width - 2);
    EXPECT_EQ(deco->cell_y, -1);
    EXPECT_EQ(deco->pos_y, -64 + 12.0f);
    EXPECT_EQ(deco->step_y, 1);
}

TEST_F(WorldConstruct, MagicBonusAndAccelerator) {
    auto record = make_entity(1, 1, kind_magic_bonus, 0, 0, 0);
    record->param_d = 9;
    spawn_entity(kind_magic_bonus, *record);
    tentity_ref bonus = newest(special_list);
    // The record's param_d supplies both param_a and the single frame shown.
    EXPECT_EQ(bonus->param_a, 9);
    EXPECT_EQ(bonus->frame, 9);
    EXPECT_EQ(bonus->last_frame, 9);
    EXPECT_EQ(bonus->lifetime, -1);

    // The same record gives a fixed frame 13 for player_shape 1 and the range 0 to 8 for shape 0,
    // so the shape must be set before the spawn.
    player_shape = 1;
    spawn_entity(kind_accelerator, *make_entity(2, 1, kind_accelerator, 2, 0, 0));
    EXPECT_EQ(newest(special_list)->frame, 13);
    EXPECT_EQ(newest(special_list)->last_frame, 13);
    player_shape = 0;
    spawn_entity(kind_accelerator, *make_entity(3, 1, kind_accelerator, 2, 0, 0));
    EXPECT_EQ(newest(special_list)->frame, 0);
    EXPECT_EQ(newest(special_list)->last_frame, 8);
}

TEST_F(WorldConstruct, NewObjectRemovesPlacedCommandsOnItsCell) {
    new_out(0, 0, 0);
    new_placed_command(2, 2, 1, -1);
    new_placed_command(3, 3, 1, -1);
    tentity_ref kept = newest(placed_list);
    // Spawning on (2, 2) must take the command there out of both placed_list and the common order,
    // and leave the one on (3, 3) alone.
    spawn_entity(kind_accelerator, *make_entity(2, 2, kind_accelerator, 0, 0, 0));
    EXPECT_EQ(list_count(*placed_list), 1);
    EXPECT_EQ(placed_list->first_link()->value, kept);
    for (const auto& e : entity_order()) EXPECT_FALSE(e->kind == kind_placed_command && e->cell_x == 2);
    // A cursor left on a removed link would no longer lead into the list, so both must still be on
    // live links after the removal.
    ASSERT_TRUE(saved_cursor);
    EXPECT_FALSE(saved_cursor->removed());
    ASSERT_TRUE(insert_cursor);
    EXPECT_FALSE(insert_cursor->removed());
}

TEST_F(WorldConstruct, PlacedCommandFields) {
    new_out(0, 0, 0);
    const int before = sys_time_ms();
    new_placed_command(4, 3, 2, 5000);
    tentity_ref c = newest(placed_list);
    EXPECT_EQ(c->param_d, 2);
    EXPECT_EQ(c->param_a, 100);
    EXPECT_EQ(c->lifetime, 5000);
    EXPECT_GE(c->timer, before);
    // The pixel position stays 0 even though the cell is column 4.
    EXPECT_EQ(c->pos_x, 0.0f);
    EXPECT_EQ(last_placed_timed, 1);
    // A placed command is linked in at insert_cursor, and the cursor ends up on it.
    EXPECT_EQ(c->entity_link, insert_cursor);
}

TEST_F(WorldConstruct, CreatureCapAppliesOnceAnExitWasReached) {
    creature_cap = 150;
    exit_reached = 1;
    creature_count = 150;
    // The cap is compared before counting: 150 is not above 150, so this spawn succeeds and makes
    // 151. The next one is refused with null and leaves both the count and the list as they were.
    EXPECT_NE(spawn_creature(1, 1, 2, 0), nullptr);
    EXPECT_EQ(creature_count, 151);
    EXPECT_EQ(spawn_creature(1, 1, 2, 0), nullptr);
    EXPECT_EQ(creature_count, 151);
    EXPECT_EQ(list_count(*creature_list), 1);

    exit_reached = 0;
    creature_count = 1000;
    EXPECT_NE(spawn_creature(1, 1, 2, 0), nullptr);
    // The refused spawn is not counted, so only the two successful ones show.
    EXPECT_EQ(creatures_spawned, 2);
}

TEST_F(WorldConstruct, CreatureFields) {
    struct Case { int direction, step_x, step_y, eyes; };
    // Direction 9 is outside 1 to 4: the creature is still created, but with no step. Only
    // direction 1 gets 500 in param_a.
    const Case cases[] = {{1, 0, -1, 500}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, -1, 0, 0}, {9, 0, 0, 0}};
    for (const Case& c : cases) {
        tentity_ref e = spawn_creature(2, 3, c.direction, 4);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->step_x, c.step_x) << c.direction;
        EXPECT_EQ(e->step_y, c.step_y) << c.direction;
        EXPECT_EQ(e->param_a, c.eyes) << c.direction;
        EXPECT_EQ(e->param_c, c.direction);
        EXPECT_EQ(e->param_d, 4);
        EXPECT_EQ(e->pos_x, 140.0f);
        EXPECT_EQ(e->pos_y, 204.0f);
        EXPECT_EQ(e->last_frame, 6);
        EXPECT_EQ(e->move_ms, 30);
        EXPECT_EQ(e->entity_link, entity_list->last_link());
        EXPECT_EQ(e->kind_link, creature_list->last_link());
    }
    // Serials start at 0 in a fresh world, so the fifth creature has 4.
    EXPECT_EQ(newest(creature_list)->serial, 4);
}

TEST_F(WorldConstruct, CellBlocked) {
    map_cell(5, 5, 0).tile = 0;
    map_cell(6, 4, 0).tile = 9;
    // The arguments are a cell and a step, and the cell tested is their sum. These four steps
    // leave the map on each side in turn; (9, 7) is its last cell.
    EXPECT_EQ(cell_blocked(0, 0, -1, 0), 1);
    EXPECT_EQ(cell_blocked(0, 0, 0, -1), 1);
    EXPECT_EQ(cell_blocked(9, 7, 1, 0), 1);
    EXPECT_EQ(cell_blocked(9, 7, 0, 1), 1);
    EXPECT_EQ(cell_blocked(4, 5, 1, 0), 1);   // a hole
    EXPECT_EQ(cell_blocked(6, 5, 0, -1), 0);  // a bridge
    EXPECT_EQ(cell_blocked(1, 1, 1, 0), 0);
}
