// The staged level files: each maps/N.map read back with a reader of our own must hold exactly what
// its source in data/levels/ says, laid out the way the game's loader reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../tools/levelc/level_source.h"
#include "../tools/levelc/lints.h"

namespace fs = std::filesystem;

namespace {

// The staged tree is what the build lays out for the game: the tests look in its maps/, gfx/ and
// game/ folders. The sources come from the source tree instead, so both paths must belong to the
// same build.
const fs::path kStage = QUILLIMO_STAGE_DIR;
const fs::path kLevelSources = fs::path(QUILLIMO_SOURCE_DIR) / "data" / "levels";

// A level file as the game reads it: one value per line, a missing line reads as "" and 0.
struct MapFile {
    std::string tileset;
    int unused = -1, layers = 0, width = 0, height = 0;
    // Both lists have one entry per cell, in file order: layer, then x, then y fastest. The cell's
    // index is (layer * width + x) * height + y, so on a 4 by 3 map layer 1, x 2, y 0 is entry 18.
    std::vector<int> painted, tiles;
    // Eight lines in the file: the code, two spares and five parameters, in this order.
    struct Action { int code, spare_a, spare_b; int p[5]; };
    struct Object { int field[15]; std::vector<Action> actions; };
    std::vector<Object> objects;
    bool exhausted = false;  // every line was used and nothing was left over

    // Both upper bounds are exclusive: on a map 4 wide, x 3 is the last column and x 4 is off the
    // map.
    bool on_map(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Holds all lines of a file and hands them out one by one. A read past the end does not fail but
// is counted, so read_map can run to its end on a short file and ask once, afterwards, whether the
// length was right. A file that cannot be opened acts like an empty one.
class LineReader {
public:
    explicit LineReader(const fs::path& path) {
        // Binary mode leaves line ends as they are on every platform, so the '\r' is dropped by
        // hand below. A newline at the very end adds no extra line, but a blank line after it
        // would count as left over.
        std::ifstream in(path, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines_.push_back(line);
        }
    }
    std::string text() { return next_ < lines_.size() ? lines_[next_++] : (++missing_, std::string()); }
    // Text without a leading number reads as 0, the same as a missing line; only all_used_exactly
    // tells a missing line apart.
    int number() {
        const std::string t = text();
        return std::atoi(t.c_str());
    }
    // Needs both halves: missing_ catches a file that is too short, next_ one that has lines left
    // over.
    bool all_used_exactly() const { return missing_ == 0 && next_ == lines_.size(); }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
    int missing_ = 0;
};

// The order of the reads is the file layout, with nothing to mark where a part begins. One read
// too many or too few shifts every value after it, which then shows up in the exhausted flag or in
// the comparisons.
MapFile read_map(const fs::path& path) {
    LineReader in(path);
    MapFile map;
    map.tileset = in.text();
    map.unused = in.number();
    map.layers = in.number();
    map.width = in.number();
    map.height = in.number();
    // Widening the first factor makes the whole product a long multiplication.
    const long cells = long(map.layers) * map.width * map.height;
    // The caps here and below keep a damaged count from looping for very long, since reads past
    // the end go on returning 0.
    for (long i = 0; i < cells && i < 1000000; ++i) {
        map.painted.push_back(in.number());
        map.tiles.push_back(in.number());
    }
    const int count = in.number();
    for (int i = 0; i < count && i < 10000; ++i) {
        MapFile::Object object{};
        for (int& field : object.field) field = in.number();
        const int actions = in.number();
        for (int a = 0; a < actions && a < 10000; ++a) {
            MapFile::Action action{};
            action.code = in.number();
            action.spare_a = in.number();
            action.spare_b = in.number();
            for (int& p : action.p) p = in.number();
            object.actions.push_back(action);
        }
        map.objects.push_back(object);
    }
    // Must come after the last read, as it judges the reader's final position.
    map.exhausted = in.all_used_exactly();
    return map;
}

// Field numbers of an object record (from 0), as the game's loader names them.
enum { X = 0, Y = 1, KIND = 4, D = 7, A = 9, B = 10, C = 11 };

// A SourceError is not caught here or in the callers, so a shipped level that does not parse fails
// the calling test.
levelsrc::Level read_source(const fs::path& path) {
    std::ifstream in(path);
    return levelsrc::read_level(in, path.string());
}

// Directory order is unspecified; the integer key sorts the levels by number, so 10 comes after 9
// and not after 1. std::stoi throws on a file name that does not start with a number, and two
// names with the same number would share one entry.
std::map<int, fs::path> level_sources() {
    std::map<int, fs::path> sources;
    for (const auto& entry : fs::directory_iterator(kLevelSources))
        if (entry.path().extension() == ".level") sources[std::stoi(entry.path().stem().string())] = entry.path();
    return sources;
}

}  // namespace

TEST(DataLevels, LevelsAreNumberedFromOneWithoutGapsAndTheWorldFileFollowsThem) {
    // The game plays 1, 2, 3 ... up to the first missing number and counts itself finished there,
    // so a level beyond a gap could never be reached.
    const auto sources = level_sources();
    ASSERT_GE(sources.size(), 5u);
    int expected = 1;
    // The keys come in rising order, so counting along finds a gap: with 1, 2, 4 the third key is
    // compared with 3 and fails.
    for (const auto& [number, path] : sources) EXPECT_EQ(number, expected++) << path;
    // The count equals the highest number only because the numbering was just checked to be 1, 2,
    // 3 and so on.
    const int last = static_cast<int>(sources.size());
    for (const auto& [number, path] : sources)
        EXPECT_TRUE(fs::is_regular_file(kStage / "maps" / (std::to_string(number) + ".map"))) << path;
    EXPECT_FALSE(fs::exists(kStage / "maps" / (std::to_string(last + 1) + ".map")));

    // A finished profile is saved at the level after the last; the bounds fence exactly that level,
    // so that such profiles may play on once more levels are added and the bounds are raised.
    std::ifstream world(kStage / "maps" / "world.wld");
    int max = 0, min = 0, unused = -1;
    // The upper bound stands first in the file, before the lower one. With 100 levels both must be
    // 101.
    ASSERT_TRUE(world >> max >> min >> unused);
    EXPECT_EQ(max, last + 1);
    EXPECT_EQ(min, last + 1);
    EXPECT_EQ(unused, 0);
}

TEST(DataLevels, EveryLevelFileReadsBackIntoItsSource) {
    for (const auto& [number, path] : level_sources()) {
        SCOPED_TRACE("level " + std::to_string(number));
        const levelsrc::Level source = read_source(path);
        const MapFile map = read_map(kStage / "maps" / (std::to_string(number) + ".map"));
        // Checked first, since a file of the wrong length has shifted values and the comparisons
        // below would only add noise. Being an ASSERT, it ends the whole test, so later levels are
        // not compared.
        ASSERT_TRUE(map.exhausted) << "the file is longer or shorter than its layout";
        EXPECT_EQ(map.tileset, source.tileset);
        EXPECT_EQ(map.unused, 0);
        ASSERT_EQ(map.layers, source.layers);
        ASSERT_EQ(map.width, source.width);
        ASSERT_EQ(map.height, source.height);
        // Together with the three size checks above, this keeps the running index i below inside
        // the tile list.
        ASSERT_EQ(map.tiles.size(), source.tiles.size());
        // i follows the file order, so y must stay the innermost loop; with x and y swapped the
        // cells would be compared with their mirror image across the diagonal.
        for (int layer = 0, i = 0; layer < map.layers; ++layer)
            for (int x = 0; x < map.width; ++x)
                for (int y = 0; y < map.height; ++y, ++i) {
                    EXPECT_EQ(map.tiles[i], source.tile(layer, x, y)) << layer << " " << x << " " << y;
                    EXPECT_EQ(map.painted[i], 0);
                }
        ASSERT_EQ(map.objects.size(), source.objects.size());
        for (size_t i = 0; i < map.objects.size(); ++i) {
            const auto& got = map.objects[i];
            const auto& want = source.objects[i];
            SCOPED_TRACE("object " + std::to_string(i) + " (source line " + std::to_string(want.line) + ")");
            EXPECT_EQ(got.field[X], want.x);
            EXPECT_EQ(got.field[Y], want.y);
            EXPECT_EQ(got.field[KIND], want.kind);
            EXPECT_EQ(got.field[A], want.a);
            EXPECT_EQ(got.field[B], want.b);
            EXPECT_EQ(got.field[C], want.c);
            EXPECT_EQ(got.field[D], want.d);
            // These eight and the seven fields compared above make up all 15 of the record.
            for (int unused : {2, 3, 5, 6, 8, 12, 13, 14}) EXPECT_EQ(got.field[unused], 0) << unused;
            ASSERT_EQ(got.actions.size(), want.actions.size());
            for (size_t a = 0; a < got.actions.size(); ++a) {
                EXPECT_EQ(got.actions[a].code, want.actions[a].code);
                EXPECT_EQ(got.actions[a].spare_a, 0);
                EXPECT_EQ(got.actions[a].spare_b, 0);
                for (int p = 0; p < 5; ++p) EXPECT_EQ(got.actions[a].p[p], want.actions[a].p[p]) << p;
            }
        }
    }
}

TEST(DataLevels, EveryLevelKeepsTheRulesTheGameReliesOn) {
    // One list of lines per language; hint n is line n, kept at index n - 1. A help file that
    // cannot be opened gives an empty list, so the first hint action then fails.
    std::vector<std::vector<std::string>> hint_files;
    for (const char* code : {"English", "Italiano"}) {
        std::ifstream in(kStage / "game" / (std::string(code) + ".help.txt"), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        hint_files.push_back(lines);
    }
    for (const auto& [number, path] : level_sources()) {
        SCOPED_TRACE("level " + std::to_string(number));
        const MapFile map = read_map(kStage / "maps" / (std::to_string(number) + ".map"));
        EXPECT_TRUE(fs::is_regular_file(kStage / "gfx" / (map.tileset + ".png"))) << map.tileset;
        EXPECT_GE(map.layers, 2);
        for (int tile : map.tiles) {
            // Tile numbers are frames of a tileset sheet, which has 64 of them, 0 to 63.
            EXPECT_GE(tile, 0);
            EXPECT_LE(tile, 63);
        }
        bool inserted_kind_seen = false;
        int outs = 0, generators = 0;
        for (const auto& o : map.objects) {
            const int kind = o.field[KIND];
            EXPECT_GE(kind, 1);
            EXPECT_LE(kind, 8);
            EXPECT_TRUE(map.on_map(o.field[X], o.field[Y])) << o.field[X] << "," << o.field[Y];
            // Teleporters and kinds 5 to 8 go in next to the newest OUT, so the OUTs come first.
            if (kind == 2) { EXPECT_FALSE(inserted_kind_seen) << "an OUT after a teleporter or kind 5-8"; }
            // Generators and triggers (kinds 1 and 4) leave the flag alone and may stand anywhere.
            // The order OUT, teleporter, OUT fails at the second OUT.
            if (kind == 3 || kind >= 5) inserted_kind_seen = true;
            if (kind == 3) { EXPECT_TRUE(map.on_map(o.field[A], o.field[B])) << "teleporter destination"; }
            if (kind == 1) { EXPECT_TRUE(o.field[B] >= 0 && o.field[B] <= 4) << "generator colour"; }
            if (kind == 2) { EXPECT_TRUE(o.field[A] >= 0 && o.field[A] <= 4) << "OUT colour"; }
            outs += kind == 2;
            generators += kind == 1;
            for (const auto& a : o.actions) {
                // Only these codes carry a cell in p[0] and p[1]. Others use the parameters
                // differently: darkness, code 10, has a flag in p[0], which must not be tested as
                // a coordinate.
                const bool names_cell = (a.code >= 1 && a.code <= 7) || a.code == 11 || a.code >= 14;
                if (names_cell) { EXPECT_TRUE(map.on_map(a.p[0], a.p[1])) << "action " << a.code; }
                if (a.code == 14) { EXPECT_TRUE(map.on_map(a.p[2], a.p[3])) << "teleporter destination"; }
                if (a.code == 11) {
                    for (const auto& hints : hint_files) {
                        // Both bounds are ASSERTs because the number indexes the list below. The
                        // lower one must come first: a negative number would turn into a huge one
                        // in the size_t cast.
                        ASSERT_GE(a.p[2], 1);
                        ASSERT_LE(size_t(a.p[2]), hints.size()) << "hint " << a.p[2] << " is missing";
                        EXPECT_FALSE(hints[a.p[2] - 1].empty()) << "hint " << a.p[2];
                    }
                }
            }
        }
        EXPECT_GE(generators, 1);
        EXPECT_GE(outs, 1);
    }
}

TEST(DataLevels, SourceMistakesAreRefusedWithTheirLine) {
    const std::string head = "tileset back_1\nsize 4 3\nlayer 0\n1111\n1111\n1111\n";
    const std::string gen_out = "generator 0 1 dir=right colour=blue\nout 3 1 colour=blue\n";
    struct Case { const char* what; std::string text; const char* message; };
    const std::vector<Case> cases = {
        {"an OUT after a teleporter", head + "generator 0 1 dir=right\nteleporter 1 1 to=2,2\nout 3 1\n", ":9: list the OUTs"},
        {"an OUT after a bonus", head + "generator 0 1 dir=right\nbonus 1 1 type=6\nout 3 1\n", ":9: list the OUTs"},
        {"a teleporter leading off the map", head + gen_out + "teleporter 1 1 to=4,0\n", ":9: the destination"},
        {"an object off the map", head + gen_out + "trigger 1 3\n", ":9: the cell lies off"},
        {"an action cell off the map", head + gen_out + "trigger 1 1\n- bridge 0 -1\n", ":10: the cell lies off"},
        {"an action with no trigger", head + gen_out + "- hole 1 1\n", ":9: actions belong"},
        {"a row too short", "tileset back_1\nsize 4 3\nlayer 0\n1111\n111\n1111\n", ":5: a row must have 4"},
        {"an unknown tile", "tileset back_1\nsize 4 3\nlayer 0\n1111\n11x1\n1111\n", ":5: 'x' is no tile"},
        {"a colour outside 0 to 4", head + "generator 0 1 dir=right colour=7\nout 3 1\n", ":7: colour 7"},
        {"a ninth glyph", head + gen_out + "glyph 1 1 order=9\n", ":9: glyph order 9"},
        {"a misspelt value", head + gen_out + "arrow 1 1 direction=up\n", ":9: unknown value 'direction'"},
        {"a generator without a direction", head + "generator 0 1 colour=blue\nout 3 1\n", ":7: a generator needs dir="},
        {"no OUT at all", head + "generator 0 1 dir=right\n", "at least one generator and one OUT"},
        {"no tileset", "size 4 3\ngenerator 0 1 dir=right\nout 3 1\n", "the tileset is missing"},
        {"moving an OUT that is not there", head + gen_out + "trigger 1 1\n- move_out 2 2 out=2\n",
         ":10: there is no OUT number 2"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        try {
            levelsrc::read_level(in, "t.level");
            // Reached only when read_level returned without throwing. The failure does not stop
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const levelsrc::SourceError& e) {
            // The colons on both sides make the line number exact: ":9:" is not found in ":19:".
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Named values, layers left out and the per-level legend.
    std::istringstream good("tileset back_1\nsize 3 2\nlayers 3\ntile A 17\nlayer 1\nA.9\n..6\n"
                            "generator 0 0 dir=random colour=yellow period=900\nout 2 1 colour=white\n"
                            "trigger 1 0\n- darkness once\n- teleporter 1 1 to=2,0 exit=keep\n");
    const levelsrc::Level level = levelsrc::read_level(good, "good.level");
    EXPECT_EQ(level.layers, 3);
    // Layer 0 is never drawn in the text, so its cells stay 0.
    EXPECT_EQ(level.tile(0, 0, 0), 0);
    // The legend line "tile A 17" gives the letter its tile, while the digits 9 and 6 stand for
    // themselves.
    EXPECT_EQ(level.tile(1, 0, 0), 17);
    EXPECT_EQ(level.tile(1, 2, 0), 9);
    EXPECT_EQ(level.tile(1, 2, 1), 6);
    ASSERT_EQ(level.objects.size(), 3u);
    // Direction "random" is stored as 5, one past the fixed directions, and yellow is colour 4.
    EXPECT_EQ(level.objects[0].a, 5);
    EXPECT_EQ(level.objects[0].b, 4);
    EXPECT_EQ(level.objects[0].c, 900);
    // The two lines starting with '-' belong to the trigger above them, the third object.
    ASSERT_EQ(level.objects[2].actions.size(), 2u);
    EXPECT_EQ(level.objects[2].actions[0].code, 10);
    EXPECT_EQ(level.objects[2].actions[0].p[0], 0);
    EXPECT_EQ(level.objects[2].actions[1].code, 14);
    EXPECT_EQ(level.objects[2].actions[1].p[4], 0);

    // '#' is floor edged toward its holes and the map border: 16 + 1 north, 2 east, 4 south, 8 west.
    std::istringstream edged("tileset back_1\nsize 3 3\nlayer 0\n##.\n###\n.#.\n"
                             "generator 0 0 dir=right\nout 1 1\n");
    const levelsrc::Level e = levelsrc::read_level(edged, "edged.level");
    // The top left corner has the border to its north (1) and west (8) and floor on the other two
    // sides: 25.
    EXPECT_EQ(e.tile(0, 0, 0), 16 + 1 + 8);
    EXPECT_EQ(e.tile(0, 1, 0), 16 + 1 + 2);
    // The middle cell has floor on all four sides, so no edge is added.
    EXPECT_EQ(e.tile(0, 1, 1), 16);
    // A hole above and below and the border to the east: 16 + 1 + 2 + 4 = 23.
    EXPECT_EQ(e.tile(0, 2, 1), 16 + 1 + 2 + 4);
    EXPECT_EQ(e.tile(0, 1, 2), 16 + 2 + 4 + 8);
}

// Every mechanic the game has is met in some shipped level: every object kind and subtype, every
// trigger action, every bonus type a level can place, darkness, paint and glyph goals, scrolling and
// the mini-map, creatures of all five colours, white OUTs, and a world change into each world.
TEST(DataLevels, EveryMechanicAppearsInSomeLevel) {
    // Labels collected from the levels. They are matched as plain strings against the wanted list,
    // so a label changed in one place must be changed in the other.
    std::set<std::string> seen;
    int last = 0;
    for (const auto& [number, path] : level_sources()) {
        // The levels come in rising order, so this ends as the highest number.
        last = number;
        const levelsrc::Level level = read_source(path);
        int pixel_w = 0, pixel_h = 0;
        levelsrc::lint_detail::map_extent(level, pixel_w, pixel_h);
        // The limits differ: a width of exactly 640 already scrolls, a height of exactly 384 does
        // not. A 640 by 384 map therefore counts as scrolling but not as having a mini-map.
        if (pixel_w >= 640 || pixel_h > 384) seen.insert("scrolling");
        if (pixel_w > 640 || pixel_h > 480) seen.insert("mini-map");
        for (int x = 0; x < level.width; ++x)
            for (int y = 0; y < level.height; ++y)
                if (level.tile(0, x, y) == 6) seen.insert("grating");
        for (const levelsrc::Object& o : level.objects) {
            using namespace levelsrc;
            switch (o.kind) {
            case Generator:
                // Only generators add colour labels; a coloured OUT does not count as having
                // creatures of that colour.
                seen.insert(o.a == 5 ? "random generator" : "generator");
                seen.insert("colour " + std::to_string(o.b));
                break;
            case Out: seen.insert(o.a == 0 ? "white OUT" : "OUT"); break;
            case Teleporter: seen.insert(o.c == 5 ? "teleporter random exit" : o.c == 0 ? "teleporter keeps direction"
                                                                                         : "teleporter"); break;
            case Trigger: break;
            case Accelerator: seen.insert("accelerator"); break;
            case Changer: seen.insert("colour changer"); break;
            case Special:
                // For this kind a selects the subtype; within subtype 0, d tells turning arrows
                // from board arrows.
                switch (o.a) {
                case 0: seen.insert(o.d == 1 ? "turning arrow" : "board arrow"); break;
                case 1: seen.insert("timed trap"); break;
                case 2: seen.insert("toggle trap"); break;
                case 3: seen.insert("hazard"); break;
                case 4: seen.insert("wanderer"); break;
                case 10: seen.insert("glyph"); break;
                // Every remaining subtype is recorded under its number, though only 50 and 99 are
                // asked for below.
                default: seen.insert("decoration " + std::to_string(o.a)); break;
                }
                break;
            case Bonus: seen.insert("bonus " + std::to_string(o.a)); break;
            }
            for (const levelsrc::Action& a : o.actions) {
                seen.insert("action " + std::to_string(a.code));
                // Action 15 places a bonus whose type is in p[2], so a type counts whether it lies
                // on the map from the start or is brought in by a trigger.
                if (a.code == 15) seen.insert("bonus " + std::to_string(a.p[2]));
            }
        }
    }
    std::vector<std::string> wanted = {
        "generator", "random generator", "OUT", "white OUT", "teleporter", "teleporter keeps direction",
        "teleporter random exit", "accelerator", "colour changer", "board arrow", "turning arrow", "timed trap",
        "toggle trap", "hazard", "wanderer", "glyph", "decoration 50", "decoration 99", "grating", "scrolling",
        "mini-map"};
    for (int colour = 0; colour <= 4; ++colour) wanted.push_back("colour " + std::to_string(colour));
    for (int code = 1; code <= 16; ++code) wanted.push_back("action " + std::to_string(code));
    for (int type = 1; type <= 17; ++type) wanted.push_back("bonus " + std::to_string(type));
    // EXPECT rather than ASSERT, so one run names everything that is missing.
    for (const std::string& what : wanted) EXPECT_TRUE(seen.count(what)) << "no level has: " << what;
    // The world changes on entering levels 9, 19, ... 89 (worlds 1 to 9) and 99 (world 0 again).
    EXPECT_GE(last, 99) << "not every world is reached";
}
