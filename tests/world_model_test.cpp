// The level model: the drawing-order compare with the list sort, and the placement of new objects
// in entity_list with the cursors that carry it.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "world/construct.h"
#include "world/model.h"
#include "world_fixture.h"

namespace {

tentity_ref object_of(int kind, float pos_y) {
    auto e = std::make_shared<tentity>();
    e->kind = kind;
    e->pos_y = pos_y;
    return e;
}

class WorldModel : public ::testing::Test {
protected:
    void SetUp() override {
        fresh_world();
        make_floor_map(10, 10);
    }
    void TearDown() override { fresh_world(); }
};

}  // namespace

TEST(WorldCompare, SortsCreaturesByPixelRowOnly) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> before;  // kind, pos_y
        std::vector<int> order;                     // indices of `before` after the sort
    };
    const Case cases[] = {
        {"creatures sink behind objects and order among themselves",
         {{1, 0.0f}, {100, 140.0f}, {2, 0.0f}, {100, 76.0f}}, {0, 2, 3, 1}},
        {"a difference below one pixel keeps the order", {{100, 140.5f}, {100, 140.0f}}, {0, 1}},
        {"a creature on the top pixel row stays before a generator", {{100, 0.5f}, {1, 0.0f}}, {0, 1}},
        {"a generator never moves behind a creature", {{1, 300.0f}, {100, 12.0f}}, {0, 1}},
    };
    for (const Case& c : cases) {
        fresh_world();
        std::vector<tentity_ref> objects;
        for (auto [kind, y] : c.before) {
            objects.push_back(object_of(kind, y));
            list_append(*entity_list, objects.back());
        }
        list_sort(*entity_list, 1);
        std::vector<tentity_ref> want;
        for (int i : c.order) want.push_back(objects[i]);
        EXPECT_EQ(entity_order(), want) << c.name;
    }
}

// The sort skips compares it can predict; its result must still be exactly that of the plain
// passes, compare by compare, whatever the mix. The y values are drawn from narrow ranges with
// fractions, where the compare is least like an order (less than a pixel apart counts as equal).
TEST(WorldCompare, SortGivesThePlainBubbleSortsOrderOnRandomLists) {
    std::mt19937 rnd(20261219);
    auto reference = [](std::vector<tentity_ref> v, int ascending) {
        for (size_t m = v.size() > 0 ? v.size() - 1 : 0; m >= 1; --m) {
            bool swapped = false;
            for (size_t i = 0; i < m; ++i) {
                int c = v[i]->compare(*v[i + 1]);
                if (ascending ? c > 0 : c < 0) {
                    std::swap(v[i], v[i + 1]);
                    swapped = true;
                }
            }
            if (!swapped) break;
        }
        return v;
    };
    const int kinds[] = {kind_creature, kind_creature, kind_creature, 1, 2, 5, 7};
    for (int round = 0; round < 400; ++round) {
        const int size = static_cast<int>(rnd() % 90);
        const float range = round % 3 == 0 ? 4.0f : round % 3 == 1 ? 40.0f : 2000.0f;
        const bool sorted_start = round % 5 == 0;   // a nearly sorted list, as from frame to frame
        std::vector<tentity_ref> objects;
        for (int i = 0; i < size; ++i) {
            float y = std::uniform_real_distribution<float>(0.0f, range)(rnd);
            if (round % 2 == 0) y = static_cast<float>(static_cast<int>(y * 4)) / 4;   // quarter pixels
            if (sorted_start) y = static_cast<float>(i) * 3 + (rnd() % 8 == 0 ? -range / 2 : 0.0f);
            // Creatures alone on whole pixels (cell centres): where the compare is a plain order.
            const bool creatures_on_rows = round % 7 == 3;
            if (creatures_on_rows) y = static_cast<float>(static_cast<int>(y) % 12 * (1 + round % 3));
            objects.push_back(object_of(creatures_on_rows ? kind_creature : kinds[rnd() % 7], y));
        }
        for (int ascending : {1, 0}) {
            fresh_world();
            for (const auto& o : objects) list_append(*entity_list, o);
            list_sort(*entity_list, ascending);
            ASSERT_EQ(entity_order(), reference(objects, ascending))
                << "round " << round << ", " << size << " objects, ascending " << ascending;
        }
    }
}

TEST(WorldCompare, NullOrForeignOtherGivesMinusOne) {
    tentity creature;
    creature.kind = kind_creature;
    creature.pos_y = 500.0f;
    TObject plain;
    EXPECT_EQ(creature.tentity_compare(nullptr), -1);
    EXPECT_EQ(creature.tentity_compare(&plain), -1);
    tentity other;
    other.pos_y = 100.0f;
    EXPECT_EQ(creature.tentity_compare(&other), 400);
    EXPECT_EQ(other.tentity_compare(&creature), -1);
}

TEST_F(WorldModel, ObjectsNextToTheNewestOutKeepCreationOrder) {
    new_generator(0, 0, 2, 1, 1000);
    new_out(5, 5, 1);
    tentity_ref gen = entity_order()[0];
    tentity_ref out = entity_order()[1];
    spawn_entity(kind_accelerator, *make_entity(1, 1, kind_accelerator, 0, 0, 0));
    auto bonus = make_entity(2, 2, kind_magic_bonus, 3, 0, 0);
    bonus->param_d = 3;
    spawn_entity(kind_magic_bonus, *bonus);
    tentity_ref creature = spawn_creature(3, 3, 2, 1);
    new_generator(4, 4, 2, 1, 1000);

    auto order = entity_order();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0], gen);
    EXPECT_EQ(order[1], out);
    EXPECT_EQ(order[2]->kind, kind_accelerator);
    EXPECT_EQ(order[3]->kind, kind_magic_bonus);
    EXPECT_EQ(order[4], creature);
    EXPECT_EQ(order[5]->kind, kind_generator);

    // A teleporter of the level file goes directly behind the OUT, cursor or not.
    new_teleporter(6, 6, 1, 1, 2);
    order = entity_order();
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order[1], out);
    EXPECT_EQ(order[2]->kind, kind_teleporter);
    EXPECT_EQ(order[3]->kind, kind_accelerator);
    EXPECT_EQ(order[4]->kind, kind_magic_bonus);
    EXPECT_EQ(insert_cursor, order[2]->entity_link);
}

TEST_F(WorldModel, PlacedCommandWithoutOutIsOnlyInPlacedList) {
    new_generator(0, 0, 2, 1, 1000);
    testing::internal::CaptureStdout();
    new_placed_command(2, 2, 3, -1);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Last OUT \xc3\xa8 null!!!!"), std::string::npos) << printed;
    EXPECT_EQ(list_count(*placed_list), 1);
    EXPECT_EQ(list_count(*entity_list), 1);
    tentity_ref command = placed_list->first_link()->value;
    EXPECT_EQ(command->entity_link, nullptr);
    EXPECT_EQ(insert_cursor, nullptr);
    EXPECT_EQ(last_placed_timed, 0);
}

TEST_F(WorldModel, OutIsFoundAgainWhenItsLinkWasForgotten) {
    new_out(5, 5, 0);
    tentity_ref out = entity_order()[0];
    last_out_link = nullptr;  // as after a bonus game that held the list
    new_placed_command(1, 1, 2, -1);
    EXPECT_EQ(last_out_link->value, out);
    EXPECT_EQ(entity_order().size(), 2u);
}

TEST_F(WorldModel, ExpiredTimedCommandHandsTheCursorBack) {
    new_out(5, 5, 0);
    tentity_ref out = entity_order()[0];

    // Only timed commands: the next object goes where the expired one's front neighbour is.
    new_placed_command(1, 1, 2, 3000);
    tentity_ref timed = placed_list->last_link()->value;
    ASSERT_EQ(insert_cursor, timed->entity_link);
    move_cursors_for_expired_command(*timed);
    unlink_entity(*timed);
    spawn_entity(kind_accelerator, *make_entity(2, 2, kind_accelerator, 0, 0, 0));
    auto order = entity_order();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], out);
    EXPECT_EQ(order[1]->kind, kind_accelerator);

    // The newest command permanent: the next object goes behind it.
    fresh_world();
    make_floor_map(10, 10);
    new_out(5, 5, 0);
    new_placed_command(1, 1, 2, 3000);
    timed = placed_list->last_link()->value;
    new_placed_command(3, 3, 4, -1);
    tentity_ref permanent = placed_list->last_link()->value;
    move_cursors_for_expired_command(*timed);
    unlink_entity(*timed);
    spawn_entity(kind_accelerator, *make_entity(2, 2, kind_accelerator, 0, 0, 0));
    order = entity_order();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1], permanent);
    EXPECT_EQ(order[2]->kind, kind_accelerator);
}

TEST_F(WorldModel, NoCursorNamesALinkThatLeftTheList) {
    new_out(5, 5, 0);
    new_placed_command(1, 1, 2, 3000);
    new_placed_command(3, 3, 4, -1);
    tentity_ref permanent = placed_list->last_link()->value;
    ASSERT_EQ(insert_cursor, permanent->entity_link);
    ASSERT_EQ(saved_cursor, permanent->entity_link);
    tentity_ref timed = placed_list->first_link()->value;

    // Removed by another rule (say, a trigger moving an OUT onto it): both cursors step back.
    unlink_entity(*permanent);
    EXPECT_EQ(insert_cursor, timed->entity_link);
    EXPECT_EQ(saved_cursor, timed->entity_link);
    EXPECT_EQ(permanent->entity_link, nullptr);
    EXPECT_EQ(permanent->kind_link, nullptr);
    EXPECT_EQ(list_count(*placed_list), 1);

    // A creature in front of the cursor leaving the list moves it too.
    fresh_world();
    make_floor_map(10, 10);
    tentity_ref creature = spawn_creature(0, 0, 1, 0);
    insert_cursor = creature->entity_link;
    unlink_entity(*creature);
    EXPECT_EQ(insert_cursor, nullptr);
    EXPECT_EQ(list_count(*creature_list), 0);
}

TEST_F(WorldModel, ObjectsWithoutAnyOutAreAppended) {
    new_generator(0, 0, 1, 0, 500);
    spawn_entity(kind_colour_changer, *make_entity(1, 1, kind_colour_changer, 2, 0, 0));
    new_teleporter(2, 2, 3, 3, 1);
    auto order = entity_order();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1]->kind, kind_colour_changer);
    EXPECT_EQ(order[2]->kind, kind_teleporter);
    EXPECT_EQ(insert_cursor, nullptr);
}

TEST_F(WorldModel, MapCellsAreStoredLayerFastestThenRowThenColumn) {
    make_floor_map(3, 4, 2);
    map_cell(2, 1, 1).tile = 42;
    EXPECT_EQ(map_cells[2 * (4 * 2) + 1 * 2 + 1].tile, 42);
    EXPECT_EQ(floor_tile(-1, 0), 0);
    EXPECT_EQ(floor_tile(3, 0), 0);
    map_width = 5;  // sizes that no longer fit the cells: nothing is read
    EXPECT_FALSE(map_loaded());
    EXPECT_EQ(floor_tile(0, 0), 0);
}
