// The world file and the level files: layout, extent, objects by kind, and the refusal of damaged
// levels (the map and the lists stay as they were; the log names the file and the reason).
#include <gtest/gtest.h>

#include <filesystem>

#include "services/resources.h"
#include "text_pattern.h"
#include "world/construct.h"
#include "world/level_file.h"
#include "world/model.h"
#include "world_fixture.h"

namespace {

using WorldFiles = WorldFolder;

// A level of w x h cells whose layer-0 floor covers columns 0..used_w-1 and rows 0..used_h-1.
std::string used_area_level(int w, int h, int used_w, int used_h) {
    // Layer 1 stays empty, so the layer-0 rectangle alone sets the used part; used_w or used_h of
    // 0 gives a map with no tile at all.
    return level_text(w, h, [&](int x, int y, int l) { return l == 0 && x < used_w && y < used_h ? 1 : 0; }, {});
}

}  // namespace

TEST_F(WorldFiles, WorldFile) {
    completed_level_max = 1;
    completed_level_min = 0;
    load_world_file();
    EXPECT_TRUE(log_has("No file WLD"));
    EXPECT_EQ(completed_level_max, 1);
    EXPECT_EQ(completed_level_min, 0);

    // The first line becomes the maximum and the second the minimum; carriage returns and a
    // leading blank must not disturb the numbers.
    write_file("maps/world.wld", "40\r\n 12\r\n7\r\n");
    load_world_file();
    EXPECT_EQ(completed_level_max, 40);
    EXPECT_EQ(completed_level_min, 12);
    EXPECT_TRUE(log_has("File WLD loaded and processed"));
}

TEST_F(WorldFiles, MissingLevelGivesMinusOne) {
    // A scroll left over from an earlier level must go back to 0 even though the load fails.
    scroll_x = -200;
    EXPECT_EQ(load_level(17), -1);
    EXPECT_EQ(level_missing, -1);
    EXPECT_EQ(scroll_x, 0);
    EXPECT_TRUE(log_has("Load Level: 17"));
    EXPECT_TRUE(log_has("Map file error: maps/17.map Doesn't exist!"));
}

TEST_F(WorldFiles, ALevelThatIsThereButCannotBeReadIsDamagedNotMissing) {
    // A folder in the file's place exists but cannot be read as a file. Unlike removed permission
    // bits, this also works when the tests run as root.
    std::filesystem::create_directories(dir_ / "maps" / "18.map");
    EXPECT_EQ(load_level(18), level_damaged);
    EXPECT_TRUE(log_has("Map file error: maps/18.map cannot be read"));
    EXPECT_FALSE(log_has("Doesn't exist"));
}

TEST_F(WorldFiles, CellsComeLayerByLayerColumnByColumn) {
    // Tile = 100 * layer + 10 * x + y + 1 tells every cell apart.
    write_level(1, level_text(3, 4, [](int x, int y, int l) { return 100 * l + 10 * x + y + 1; }, {}, 3));
    ASSERT_EQ(load_level(1), 0);
    EXPECT_EQ(map_width, 3);
    EXPECT_EQ(map_height, 4);
    EXPECT_EQ(map_layers, 3);
    // Swapped axes would show here: cell (1, 2, 0) holds 13 while (2, 1, 0) holds 22.
    for (int l = 0; l < 3; ++l)
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 4; ++y) EXPECT_EQ(map_cell(x, y, l).tile, 100 * l + 10 * x + y + 1);
    // All 36 cells have a tile, but the count takes in layer 0 alone: 3 x 4 = 12.
    EXPECT_EQ(floor_cell_count, 12);
}

TEST_F(WorldFiles, ExtentOfTheUsedPart) {
    struct Case { int w, h, used_w, used_h, px_w, px_h, minimap; };
    // The pixel size is the used columns and rows times 64, with at least one cell each way, so an
    // empty map gives 64 x 64. 10 x 7 cells need no minimap; an eleventh column or an eighth row
    // turns it on, which is why the first case, one column wide but nine rows high, needs it.
    const Case cases[] = {
        {12, 9, 1, 9, 64, 576, 1},     // only column 0 used
        {12, 9, 0, 0, 64, 64, 0},      // nothing used at all
        {12, 9, 10, 7, 640, 448, 0},
        {12, 9, 11, 7, 704, 448, 1},   // one more column
        {12, 9, 10, 8, 640, 512, 1},   // one more row
    };
    for (const Case& c : cases) {
        fresh_world();
        write_level(2, used_area_level(c.w, c.h, c.used_w, c.used_h));
        ASSERT_EQ(load_level(2), 0);
        EXPECT_EQ(map_pixel_width, c.px_w) << c.used_w << "x" << c.used_h;
        EXPECT_EQ(map_pixel_height, c.px_h) << c.used_w << "x" << c.used_h;
        EXPECT_EQ(minimap_needed, c.minimap) << c.used_w << "x" << c.used_h;
        EXPECT_EQ(floor_cell_count, c.used_w * c.used_h);
    }
}

TEST_F(WorldFiles, UpperLayerCountsForTheExtentOnly) {
    // One tile on layer 1 at column 12, row 8 stretches the used part to 13 x 9 cells, 832 x 576
    // pixels, while the floor count stays 0 because layer 0 is empty.
    write_level(1, level_text(14, 9, [](int x, int y, int l) { return l == 1 && x == 12 && y == 8 ? 5 : 0; }, {}));
    ASSERT_EQ(load_level(1), 0);
    EXPECT_EQ(map_pixel_width, 12 * 64 + 64);
    EXPECT_EQ(map_pixel_height, 8 * 64 + 64);
    EXPECT_EQ(floor_cell_count, 0);
    EXPECT_EQ(minimap_needed, 1);
}

TEST_F(WorldFiles, ObjectsByKind) {
    level_object dropped{1, 1, 9};
    // The actions follow the record in the file, so a loader that dropped the object without
    // reading their sixteen lines would take them for the next record and misread what follows.
    dropped.actions = {{1, 0, 0, 2, 2, 0, 0, 0}, {2, 0, 0, 3, 3, 0, 0, 0}};
    level_object trigger{4, 4, 4};
    // The eight values of an action are its code, spare_a, spare_b and then the parameters: here
    // code 2, spares 7 and 8, and params[0] = 5.
    trigger.actions = {{2, 7, 8, 5, 5, 0, 0, 0}, {13, 0, 0, 3, 0, 0, 0, 0}};
    const std::vector<level_object> objects = {
        {0, 0, 1, 2, 1, 1500},          // generators
        {0, 1, 1, 0, 3, 900},
        {0, 2, 1, 4, 4, 700},
        {7, 7, 2, 2},                   // OUT of colour 2
        dropped,                        // kind 9: read whole, builds nothing
        {3, 3, 3, 6, 6, 2},             // teleporter
        trigger,
        {5, 1, 8, 4, 0, 0, 0},          // magic bonus A = 4, D = 0
        {5, 2, 6, 3, 40},               // colour changer
        {6, 1, 7, 0, 2, 0, 1},          // turning arrow
    };
    write_level(3, level_text(8, 8, floor_everywhere, objects));
    ASSERT_EQ(load_level(3), 0);
    EXPECT_EQ(list_count(*generator_list), 3);
    // Three generators at 150 each; the levels with one good generator further down expect 150.
    EXPECT_EQ(creature_cap, 450);
    EXPECT_EQ(generator_list->last_link()->value->param_a, 4);
    EXPECT_EQ(generator_list->first_link()->value->param_c, 1500);
    EXPECT_EQ(list_count(*out_list), 1);
    EXPECT_EQ(goal_count, 1);
    EXPECT_EQ(list_count(*teleporter_list), 1);
    EXPECT_EQ(teleporter_list->first_link()->value->param_b, 6);
    ASSERT_EQ(list_count(*trigger_list), 1);
    tentity_ref t = trigger_list->first_link()->value;
    ASSERT_EQ(t->actions.size(), 2u);
    EXPECT_EQ(t->actions[0]->action, 2);
    EXPECT_EQ(t->actions[0]->spare_a, 7);
    EXPECT_EQ(t->actions[0]->spare_b, 8);
    EXPECT_EQ(t->actions[0]->params[0], 5);
    EXPECT_EQ(t->actions[1]->action, 13);
    ASSERT_EQ(list_count(*special_list), 3);
    tentity_ref bonus = special_list->first_link()->value;
    EXPECT_EQ(bonus->kind, kind_magic_bonus);
    EXPECT_EQ(bonus->param_a, 4);
    // The record has D = 0 and frame 0; both come out as 4, the value of A.
    EXPECT_EQ(bonus->param_d, 4);
    EXPECT_EQ(bonus->frame, 4);
    tentity_ref arrow = special_list->last_link()->value;
    EXPECT_EQ(arrow->param_b, 2);
    EXPECT_EQ(arrow->param_d, 1);
    EXPECT_FALSE(log_has("skipped"));

    // The order of entity_list: generators, the OUT, then the objects placed behind it, then the
    // trigger appended at the end.
    auto order = entity_order();
    // Ten records less the one of kind 9. The trigger stands before the bonus, the colour changer
    // and the arrow in the file, yet ends up last here.
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order[3]->kind, kind_out);
    EXPECT_EQ(order[4]->kind, kind_teleporter);
    EXPECT_EQ(order[5]->kind, kind_magic_bonus);
    EXPECT_EQ(order[6]->kind, kind_colour_changer);
    EXPECT_EQ(order[7]->kind, kind_special);
    EXPECT_EQ(order[8]->kind, kind_trigger);
}

TEST_F(WorldFiles, TilesetIsReloadedOnlyWhenItsNameChanges) {
    write_level(1, level_text(2, 2, floor_everywhere, {}));
    ASSERT_EQ(load_level(1), 0);
    EXPECT_FALSE(log_has("Changing tileset"));
    EXPECT_FALSE(log_has("Tileset changed!"));

    tileset_image = 0;
    write_level(2, level_text(2, 2, floor_everywhere, {}, 2, "back_7"));
    ASSERT_EQ(load_level(2), 0);
    EXPECT_TRUE(log_has("Changing tileset: [back_7]"));
    EXPECT_TRUE(log_has("Tileset changed!"));
    EXPECT_EQ(tileset_name, "back_7");
    EXPECT_EQ(tileset_image, 0);  // no such picture here: the tiles draw nothing
}

TEST_F(WorldFiles, ReadOnlyAndShortFilesLoad) {
    write_level(1, level_text(3, 3, floor_everywhere, {{1, 1, 2, 3}}));
    // With the write permission gone, a loader that opened the file for writing too would fail for
    // an ordinary user.
    std::filesystem::permissions(dir_ / "maps/1.map", std::filesystem::perms::owner_read);
    ASSERT_EQ(load_level(1), 0);
    EXPECT_EQ(list_count(*out_list), 1);

    // Cut in the middle of an object record: the missing lines read as 0.
    fresh_world();
    std::string text = level_text(3, 3, floor_everywhere, {{2, 1, 1, 3, 4, 800}});
    // The twelve characters cut off are 800 with its line end and the four 0 lines after it, so
    // the record ends after B = 4. C, timer, life, F and the action count read as 0, and the
    // generator is still built.
    text.resize(text.size() - 12);
    write_level(2, text);
    ASSERT_EQ(load_level(2), 0);
    ASSERT_EQ(list_count(*generator_list), 1);
    EXPECT_EQ(generator_list->first_link()->value->cell_x, 2);
}

TEST_F(WorldFiles, DamagedCountsStayBounded) {
    // Counts far beyond what the file holds: the records and actions past the end are not made.
    std::string text = level_text(2, 2, floor_everywhere, {});
    // The object count is the last line of the text, so searching from the end finds it and not a
    // tile.
    text.replace(text.rfind("0\n"), 2, "2000000000\n");
    // Fifteen lines of a trigger record (kind 4), a huge action count, then five of the eight
    // lines of one action. That action begins inside the file, so it is kept.
    write_level(1, text + "0\n0\n0\n0\n4\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1999999999\n1\n0\n0\n1\n1\n");
    ASSERT_EQ(load_level(1), 0);
    ASSERT_EQ(list_count(*trigger_list), 1);
    EXPECT_EQ(trigger_list->first_link()->value->actions.size(), 1u);
}

TEST_F(WorldFiles, FileEndingAtItsLastTileLoads) {
    // No object count and no line end after the last tile: the missing count reads as 0.
    std::string text = level_text(2, 2, [](int, int, int) { return 3; }, {});
    // The text ends in a 3, its line end and the 0 line of the object count; dropping three
    // characters leaves the 3 as the last one.
    text.erase(text.size() - 3);
    ASSERT_EQ(text.back(), '3');
    write_level(1, text);
    ASSERT_EQ(load_level(1), 0);
    EXPECT_EQ(map_cell(1, 1, 1).tile, 3);
    EXPECT_EQ(list_count(*entity_list), 0);
}

TEST_F(WorldFiles, DamagedSizesAreRefused) {
    struct Case { const char* name; std::string text; const char* reason; };
    std::string tiny = level_text(2, 2, floor_everywhere, {});
    // After the tileset name and a 0 come layers, width and height. The fifth case promises 20 x
    // 20 x 2 = 800 cells in a file of 21 bytes. In the last two the product of the sizes does not
    // fit in 64 bits, so a plain multiplication could give a wrong, small count and let the file
    // pass.
    const Case cases[] = {
        {"zero width", "back_1\n0\n2\n0\n5\n", "map size 0 x 5"},
        {"negative height", "back_1\n0\n2\n4\n-3\n", "map size 4 x -3"},
        {"one layer", level_text(2, 2, floor_everywhere, {}, 1), "fewer than two layers (1)"},
        {"no layers", "back_1\n0\n0\n4\n4\n", "fewer than two layers (0)"},
        {"more cells than the file holds", "back_1\n0\n2\n20\n20\n0\n1\n", "more cells than the file has bytes"},
        {"sizes that overflow", "back_1\n0\n2147483647\n2147483647\n2147483647\n", "more cells than the file has bytes"},
        {"sizes beyond 32 bits", "back_1\n0\n2\n99999999999\n99999999999\n", "more cells than the file has bytes"},
    };
    for (const Case& c : cases) {
        fresh_world();
        // The log starts anew for each case. Three cases share one reason, so a message left from
        // an earlier one would satisfy the check for a later one.
        log_enabled = 0;
        std::filesystem::remove(dir_ / "log.txt");
        open_log((dir_ / "log.txt").string());
        // A recognisable old level: 4 x 3 x 2 = 24 cells, one odd tile and one OUT. The checks
        // below want it unchanged, so the sizes must be judged before the map or the lists are
        // touched.
        make_floor_map(4, 3);
        map_cell(1, 1, 0).tile = 33;
        new_out(1, 1, 2);
        write_level(9, c.text);
        EXPECT_EQ(load_level(9), level_damaged) << c.name;
        EXPECT_TRUE(log_has(std::string("Map file error: maps/9.map refused: ") + c.reason))
            << c.name << "\n" << log_text();
        EXPECT_EQ(map_width, 4) << c.name;
        EXPECT_EQ(map_height, 3) << c.name;
        EXPECT_EQ(map_layers, 2) << c.name;
        EXPECT_EQ(map_cells.size(), 24u) << c.name;
        EXPECT_EQ(map_cell(1, 1, 0).tile, 33) << c.name;
        EXPECT_EQ(list_count(*entity_list), 1) << c.name;
        EXPECT_EQ(tileset_name, "back_1") << c.name;
    }
}

TEST_F(WorldFiles, AFileCutShortReadsItsMissingCellsAsEmptyAndItsMissingObjectsAsNone) {
    // 6 x 5 x 2 with floor everywhere on layer 0 and two objects, cut after the flag line of the
    // eleventh cell: the first ten cells (columns 0 and 1) keep their tiles, the rest read as 0.
    const std::string whole =
        level_text(6, 5, [](int x, int y, int l) { return l == 0 ? 10 * x + y + 1 : 0; }, {{0, 0, 2, 1}, {1, 1, 1, 2, 1, 500}});
    size_t cut = 0;
    // Five header lines, two lines for each of ten cells and one flag line make 26; cut ends just
    // behind the 26th line end.
    for (int lines = 0; lines < 5 + 2 * 10 + 1; ++lines) cut = whole.find('\n', cut) + 1;
    // What is kept is 62 bytes for 6 x 5 x 2 = 60 cells, so the refusal of files with more cells
    // than bytes does not apply. One-digit tiles in column 1 would bring it down to 57 bytes.
    write_level(3, whole.substr(0, cut));
    ASSERT_EQ(load_level(3), 0) << log_text();
    EXPECT_EQ(map_width, 6);
    EXPECT_EQ(map_height, 5);
    EXPECT_EQ(map_layers, 2);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y) EXPECT_EQ(map_cell(x, y, 0).tile, x < 2 ? 10 * x + y + 1 : 0) << x << "," << y;
    EXPECT_EQ(floor_cell_count, 10);
    EXPECT_EQ(map_pixel_width, 128);
    EXPECT_EQ(list_count(*entity_list), 0);
    EXPECT_FALSE(log_has("refused"));
}

TEST_F(WorldFiles, ObjectsNamingCellsOffTheMapAreSkipped) {
    struct Case { const char* name; level_object object; const char* reason; };
    // The map is 6 x 5, so column 6 is the first one outside. The colour limit depends on the
    // kind: an OUT of colour 7 is skipped, while a generator of colour 7 is built further down and
    // one of colour 8 is skipped.
    const Case cases[] = {
        {"generator off the map", {6, 0, 1, 2, 1, 1000}, "cell (6, 0) off the map"},
        {"OUT above the map", {1, -1, 2, 0}, "cell (1, -1) off the map"},
        {"generator colour", {1, 1, 1, 2, 8, 1000}, "colour 8"},
        {"generator direction", {1, 1, 1, 9, 1, 1000}, "direction 9"},
        {"OUT colour", {1, 1, 2, 7}, "colour 7"},
        {"teleporter destination", {1, 1, 3, 2, 5, 1}, "destination (2, 5) off the map"},
        {"colour changer colour", {1, 1, 6, -1}, "colour -1"},
        {"colour changer colour past the picture", {1, 1, 6, 8}, "colour 8"},
        {"arrow direction", {1, 1, 7, 0, 8}, "arrow direction 8"},
        {"magic bonus off the map", {1, 9, 8, 3}, "cell (1, 9) off the map"},
    };
    for (const Case& c : cases) {
        fresh_world();
        // The bad object stands between two good ones, which makes it object 2 in the log, counted
        // from 1, and shows that reading goes on after it.
        write_level(4, level_text(6, 5, floor_everywhere, {{0, 0, 2, 1}, c.object, {2, 2, 1, 2, 1, 500}}));
        ASSERT_EQ(load_level(4), 0) << c.name;
        EXPECT_TRUE(log_has(std::string("object 2 (kind ") + std::to_string(c.object.kind) + ") skipped: " + c.reason))
            << c.name << "\n" << log_text();
        // The objects around it are built as usual; the skipped one adds nothing.
        EXPECT_EQ(list_count(*out_list), 1) << c.name;
        EXPECT_EQ(list_count(*generator_list), 1) << c.name;
        EXPECT_EQ(creature_cap, 150) << c.name;
        EXPECT_EQ(list_count(*entity_list), 2) << c.name;
    }

    // Colours 5 to 7 have no goal but creatures of them can be drawn: generators and colour
    // changers of those colours are built.
    fresh_world();
    write_level(6, level_text(6, 5, floor_everywhere, {{0, 0, 2, 1}, {1, 1, 1, 2, 5, 1000}, {2, 2, 1, 2, 7, 500},
                                                       {3, 3, 6, 6}}));
    ASSERT_EQ(load_level(6), 0);
    EXPECT_EQ(list_count(*generator_list), 2);
    EXPECT_EQ(list_count(*special_list), 1);

    // A decoration above the map picks its own cell; the record's cell does not matter.
    fresh_world();
    write_level(5, level_text(6, 5, floor_everywhere, {{-4, -4, 7, 50}}));
    ASSERT_EQ(load_level(5), 0);
    EXPECT_EQ(list_count(*special_list), 1);
}

TEST_F(WorldFiles, TriggerActionsNamingCellsOffTheMapDoNothing) {
    level_object trigger{1, 1, 4};
    // The parameters begin at the fourth value: a point first, then for code 14 the destination,
    // for code 4 the colour and for code 11 the hint number.
    trigger.actions = {
        {1, 0, 0, 2, 2, 0, 0, 0},     // fine
        {2, 0, 0, 6, 0, 0, 0, 0},     // hole off the map
        {14, 0, 0, 1, 1, 9, 9, 1},    // teleporter leading off the map
        {4, 0, 0, 1, 2, 8, 0, 0},     // colour changer of no colour
        {4, 0, 0, 1, 2, 7, 0, 0},     // fine: a colour without a goal
        {11, 0, 0, 900, 900, 101, 0, 0},  // hint past the hint table
        {11, 0, 0, 900, 900, 3, 0, 0},    // fine: the hint's point is a screen point
        {16, 0, 0, 0, 0, 1, 0, 0},    // fine
    };
    write_level(1, level_text(6, 5, floor_everywhere, {trigger}));
    ASSERT_EQ(load_level(1), 0);
    ASSERT_EQ(list_count(*trigger_list), 1);
    const auto& actions = trigger_list->first_link()->value->actions;
    ASSERT_EQ(actions.size(), 8u);
    // A skipped action keeps its place with code 0, so the list still has eight entries and later
    // ones keep their positions. Index 1 here is action 2 in the log.
    const int codes[] = {1, 0, 0, 0, 4, 0, 11, 16};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(actions[i]->action, codes[i]) << i;
    EXPECT_TRUE(log_has("object 1 action 2 (code 2) skipped: cell (6, 0) off the map"));
    EXPECT_TRUE(log_has("object 1 action 3 (code 14) skipped: destination (9, 9) off the map"));
    EXPECT_TRUE(log_has("object 1 action 4 (code 4) skipped: colour 8"));
    EXPECT_TRUE(log_has("object 1 action 6 (code 11) skipped: hint number 101"));
}

TEST(WorldShippedLevels, EveryStagedLevelLoadsWithoutRefusal) {
    const std::filesystem::path stage = QUILLIMO_STAGE_DIR;
    std::vector<int> levels;
    if (std::filesystem::is_directory(stage / "maps"))
        for (const auto& entry : std::filesystem::directory_iterator(stage / "maps")) {
            const std::string name = entry.path().filename().string();
            // The name must be digits and .map with no leading zero: in 12.map the first non-digit
            // is at 2, which is 6 - 4. load_level builds the name from the number, so 07.map would
            // be looked for as 7.map.
            if (matches_pattern(name, "#*.map") && name[0] != '0' &&
                name.find_first_not_of("0123456789") == name.size() - 4)
                levels.push_back(std::stoi(name));
        }
    if (levels.empty()) GTEST_SKIP() << "no levels staged in " << stage;

    const auto old_dir = std::filesystem::current_path();
    // The log lies outside the stage, and the process number in its name keeps test runs at the
    // same time apart.
    const auto log = std::filesystem::temp_directory_path() / ("quillimo_levels_" + std::to_string(getpid()) + ".txt");
    // load_level looks for maps/ below the working folder, so the stage has to become that folder.
    std::filesystem::current_path(stage);
    for (int n : levels) {
        fresh_world();
        std::filesystem::remove(log);
        open_log(log.string());
        // EXPECT lets the loop go on to the other levels and reach the clean-up below, which an
        // ASSERT would jump over.
        EXPECT_EQ(load_level(n), 0) << n;
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("refused"), std::string::npos) << "level " << n << "\n" << text;
        EXPECT_EQ(text.find("skipped"), std::string::npos) << "level " << n << "\n" << text;
    }
    // Logging goes off before its file is removed, and the old folder and a fresh world are put
    // back by hand, because this test has no fixture to do it.
    log_enabled = 0;
    std::filesystem::remove(log);
    std::filesystem::current_path(old_dir);
    fresh_world();
}
