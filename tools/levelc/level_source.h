#pragma once
// The hand-written level source (data/levels/N.level) and its reader. The level compiler turns the
// result into the game's maps/N.map; the data tests read the same sources to check the compiled maps.
//
// A source is a list of lines; '#' starts a comment line. In order:
//   tileset back_1              the tileset picture gfx/<name>.png
//   size 10 7                   width and height in cells
//   layers 2                    optional, 2 when missing (at least 2)
//   tile A 17                   optional: the grid character A stands for tile frame 17
//   layer 0                     then exactly <height> rows of <width> characters; a layer left out
//   ..........                  is all tile 0. '.' is tile 0 (a hole), '1' to '9' are the frames
//   .1111111..                  1 to 9 (so '6' is the command-clearing grating and '9' the bridge),
//   .#######..                  '#' is floor with a cliff edge toward every neighbouring hole (and
//                               toward the map's border): frame 16 + 1 north, 2 east, 4 south, 8 west
//   generator 1 1 dir=right colour=blue period=2500
//   out 8 4 colour=blue
//   trigger 2 1
//   - hint 7 1 number=4         actions belong to the trigger above them
//
// Objects (x y first, then named values; directions up right down left random, colours white blue
// red green yellow, or plain numbers):
//   generator dir colour period | out colour | teleporter to=X,Y exit | trigger
//   accelerator look | changer colour phase | arrow dir period turning=1 | timed_trap period
//   toggle_trap delay period | hazard picture | wanderer | glyph order taken | decoration style
//   bonus type
// Actions (under a trigger):
//   bridge X Y | hole X Y | accelerator X Y | changer X Y colour | timed_trap X Y frame_ms stored
//   rotating_arrow X Y period | toggle_trap X Y delay period | nothing | light once|repeat
//   darkness once|repeat | hint X Y number | paint_goal | glyph_goal count | teleporter X Y to=X,Y exit
//   bonus X Y type | move_out X Y out
//
// The level's solution comes last, after the objects (tools/replay plays it; levelc ignores it):
//   solution within=60          the level must be complete at most 60 s of play time after it starts
//   move 5.8 down 4 1           from 5.8 s on: take a down arrow from the bar (waiting for one, at
//                               most 20 s) and click cell (4,1); kinds: up right down left bridge
//   accelerate 20               at 20 s press the accelerator button (uses one charge)
// Times are seconds of play time (play frames at 60 a second from the level's first frame), with
// at most three decimals. Moves run in the order written; a move never runs before the one above
// it. A `solution` line with no moves means "nothing to do"; only move and accelerate lines (and
// comments) may follow it.
#include <algorithm>
#include <array>
#include <cctype>
#include <istream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace levelsrc {

enum Kind { Generator = 1, Out = 2, Teleporter = 3, Trigger = 4, Accelerator = 5, Changer = 6,
            Special = 7, Bonus = 8 };

struct Action {
    int code = 0;
    std::array<int, 5> p{};
    int line = 0;
};

struct Object {
    int x = 0, y = 0;
    int kind = 0;
    int a = 0, b = 0, c = 0, d = 0;
    std::vector<Action> actions;
    int line = 0;
};

// One step of a solution: a token of a kind placed on a cell, or the accelerator button pressed.
struct Move {
    enum Type { Token, Accelerate };
    Type type = Token;
    int time_ms = 0;   // play time from which the move runs
    int kind = 0;      // Token: 1 up, 2 right, 3 down, 4 left, 5 bridge (the bar's token kinds)
    int x = 0, y = 0;  // Token: the cell clicked
    int line = 0;
};

struct Solution {
    int line = 0;       // of the `solution` line; 0 when the source has none
    int within_ms = 0;  // the level must be complete by then
    std::vector<Move> moves;
};

struct Level {
    std::string tileset;
    int width = 0, height = 0, layers = 2;
    std::vector<int> tiles;  // layer-major, then column, then row: the order of the map file
    std::vector<Object> objects;
    Solution solution;

    int& tile(int layer, int x, int y) { return tiles[(layer * width + x) * height + y]; }
    int tile(int layer, int x, int y) const { return tiles[(layer * width + x) * height + y]; }
    bool on_map(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Thrown for anything the game could not use; what() names the source and line.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {

inline std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

inline bool parse_int(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t i = (text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
        if (value > 1000000000L) return false;
    }
    out = static_cast<int>(text[0] == '-' ? -value : value);
    return true;
}

// Seconds with at most three decimals ("5.8", "20", "0.125") as whole milliseconds.
inline bool parse_seconds(const std::string& text, int& ms) {
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    if (whole.empty() || whole.size() > 6 || fraction.size() > 3 || (dot != std::string::npos && fraction.empty()))
        return false;
    for (char c : whole + fraction)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    fraction.resize(3, '0');
    ms = std::stoi(whole) * 1000 + std::stoi(fraction);
    return true;
}

inline const std::map<std::string, int>& token_kind_names() {
    static const std::map<std::string, int> names{
        {"up", 1}, {"right", 2}, {"down", 3}, {"left", 4}, {"bridge", 5}};
    return names;
}

inline const std::map<std::string, int>& direction_names() {
    static const std::map<std::string, int> names{
        {"up", 1}, {"right", 2}, {"down", 3}, {"left", 4}, {"random", 5}, {"keep", 0}};
    return names;
}

inline const std::map<std::string, int>& colour_names() {
    static const std::map<std::string, int> names{
        {"white", 0}, {"blue", 1}, {"red", 2}, {"green", 3}, {"yellow", 4}};
    return names;
}

// One object or action line after its keyword: "X Y key=value ..." (X Y only where the form has a
// cell). Every key must be used exactly once by the caller.
class Fields {
public:
    Fields(const std::vector<std::string>& words, size_t first, const std::string& where)
        : where_(where) {
        for (size_t i = first; i < words.size(); ++i) {
            const auto eq = words[i].find('=');
            if (eq == std::string::npos) {
                positional_.push_back(words[i]);
                continue;
            }
            const std::string key = words[i].substr(0, eq);
            if (values_.count(key)) fail("'" + key + "' given twice");
            values_[key] = words[i].substr(eq + 1);
        }
    }

    [[noreturn]] void fail(const std::string& what) const { throw SourceError(where_ + ": " + what); }

    int cell_coordinate(size_t index) {
        if (index >= positional_.size()) fail("the cell needs a column and a row");
        int v = 0;
        if (!parse_int(positional_[index], v)) fail("'" + positional_[index] + "' is not a number");
        used_positional_ = std::max(used_positional_, index + 1);
        return v;
    }

    bool has(const std::string& key) const { return values_.count(key) != 0; }

    int number(const std::string& key, int fallback) {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        used_.insert(key);
        int v = 0;
        if (!parse_int(it->second, v)) fail(key + "=" + it->second + " is not a number");
        return v;
    }

    int named(const std::string& key, int fallback, const std::map<std::string, int>& names) {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        auto name = names.find(it->second);
        if (name != names.end()) {
            used_.insert(key);
            return name->second;
        }
        return number(key, fallback);
    }

    int direction(const std::string& key, int fallback) { return named(key, fallback, direction_names()); }
    int colour(const std::string& key, int fallback) { return named(key, fallback, colour_names()); }

    int once_or_repeat() {
        if (positional_.size() != 1 || (positional_[0] != "once" && positional_[0] != "repeat"))
            fail("say 'once' or 'repeat'");
        used_positional_ = 1;
        return positional_[0] == "once" ? 0 : 1;
    }

    void pair(const std::string& key, int& x, int& y) {
        auto it = values_.find(key);
        if (it == values_.end()) fail("'" + key + "=X,Y' is missing");
        used_.insert(key);
        const auto comma = it->second.find(',');
        if (comma == std::string::npos || !parse_int(it->second.substr(0, comma), x) ||
            !parse_int(it->second.substr(comma + 1), y))
            fail(key + "=" + it->second + " is not X,Y");
    }

    void finish() const {
        if (positional_.size() > used_positional_) fail("unexpected '" + positional_[used_positional_] + "'");
        for (const auto& [key, value] : values_)
            if (!used_.count(key)) fail("unknown value '" + key + "'");
    }

private:
    std::string where_;
    std::vector<std::string> positional_;
    size_t used_positional_ = 0;
    std::map<std::string, std::string> values_;
    std::set<std::string> used_;
};

constexpr int kEdgedFloor = -1;  // '#' in a grid, resolved once its layer is complete
constexpr int kEdgedFloorFirstFrame = 16;

inline void resolve_edged_floor(Level& level, int layer) {
    auto hole = [&](int x, int y) { return !level.on_map(x, y) || level.tile(layer, x, y) == 0; };
    for (int x = 0; x < level.width; ++x)
        for (int y = 0; y < level.height; ++y) {
            if (level.tile(layer, x, y) != kEdgedFloor) continue;
            const int mask = (hole(x, y - 1) ? 1 : 0) | (hole(x + 1, y) ? 2 : 0) |
                             (hole(x, y + 1) ? 4 : 0) | (hole(x - 1, y) ? 8 : 0);
            level.tile(layer, x, y) = kEdgedFloorFirstFrame + mask;
        }
}

inline void check_range(const Fields& f, const char* what, int value, int lo, int hi) {
    if (value < lo || value > hi)
        f.fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(lo) +
               " to " + std::to_string(hi));
}

inline Object read_object(const std::string& name, const std::vector<std::string>& words,
                          const std::string& where) {
    Fields f(words, 1, where);
    Object o;
    o.x = f.cell_coordinate(0);
    o.y = f.cell_coordinate(1);
    if (name == "generator") {
        o.kind = Generator;
        // A missing direction would silently mean a random one.
        if (!f.has("dir")) f.fail("a generator needs dir= (up, right, down, left or random)");
        o.a = f.direction("dir", 0);
        o.b = f.colour("colour", 0);
        o.c = f.number("period", 2000);
        check_range(f, "direction", o.a, 0, 5);
        check_range(f, "colour", o.b, 0, 4);
        check_range(f, "period", o.c, 1, 600000);
    } else if (name == "out") {
        o.kind = Out;
        o.a = f.colour("colour", 0);
        check_range(f, "colour", o.a, 0, 4);
    } else if (name == "teleporter") {
        o.kind = Teleporter;
        f.pair("to", o.a, o.b);
        o.c = f.direction("exit", 0);
    } else if (name == "trigger") {
        o.kind = Trigger;
    } else if (name == "accelerator") {
        o.kind = Accelerator;
        o.a = f.number("look", 0);
        check_range(f, "look", o.a, 0, 2);  // the second look has stills for 0 to 2 only
    } else if (name == "changer") {
        o.kind = Changer;
        o.a = f.colour("colour", 0);
        o.b = f.number("phase", 0);
        check_range(f, "colour", o.a, 0, 4);
    } else if (name == "arrow") {
        o.kind = Special;
        o.a = 0;
        o.b = f.direction("dir", 1);
        o.c = f.number("period", 0);
        o.d = f.number("turning", 0);
        check_range(f, "direction", o.b, 0, 5);
        check_range(f, "turning", o.d, 0, 1);
    } else if (name == "timed_trap") {
        o.kind = Special;
        o.a = 1;
        o.c = f.number("period", 0);
    } else if (name == "toggle_trap") {
        o.kind = Special;
        o.a = 2;
        o.b = f.number("delay", 0);
        o.c = f.number("period", 0);
    } else if (name == "hazard") {
        o.kind = Special;
        o.a = 3;
        o.b = f.number("picture", 1);
        check_range(f, "picture", o.b, 0, 8);
    } else if (name == "wanderer") {
        o.kind = Special;
        o.a = 4;
    } else if (name == "glyph") {
        o.kind = Special;
        o.a = 10;
        o.b = f.number("order", 1);
        o.c = f.number("taken", 0);
        check_range(f, "glyph order", o.b, 1, 8);  // the picture has eight glyphs
        check_range(f, "taken", o.c, 0, 1);
    } else if (name == "decoration") {
        o.kind = Special;
        o.a = f.number("style", 99);
        if (o.a != 50 && o.a != 99) f.fail("decoration style is 50 or 99");
    } else if (name == "bonus") {
        o.kind = Bonus;
        o.a = f.number("type", 0);
        check_range(f, "bonus type", o.a, 1, 17);
    } else {
        f.fail("unknown object '" + name + "'");
    }
    f.finish();
    return o;
}

inline Action read_action(const std::vector<std::string>& words, const std::string& where) {
    if (words.size() < 2) throw SourceError(where + ": an action line needs a name after '-'");
    const std::string& name = words[1];
    Fields f(words, 2, where);
    Action a;
    auto cell = [&] {
        a.p[0] = f.cell_coordinate(0);
        a.p[1] = f.cell_coordinate(1);
    };
    if (name == "bridge") { a.code = 1; cell(); }
    else if (name == "hole") { a.code = 2; cell(); }
    else if (name == "accelerator") { a.code = 3; cell(); }
    else if (name == "changer") {
        a.code = 4; cell();
        a.p[2] = f.colour("colour", 0);
        check_range(f, "colour", a.p[2], 0, 4);
    } else if (name == "timed_trap") {
        a.code = 5; cell();
        a.p[2] = f.number("frame_ms", 0);
        a.p[3] = f.number("stored", 0);
    } else if (name == "rotating_arrow") {
        a.code = 6; cell();
        a.p[3] = f.number("period", 0);
    } else if (name == "toggle_trap") {
        a.code = 7; cell();
        a.p[2] = f.number("delay", 0);
        a.p[3] = f.number("period", 0);
    } else if (name == "nothing") { a.code = 8; }
    else if (name == "light") { a.code = 9; a.p[0] = f.once_or_repeat(); }
    else if (name == "darkness") { a.code = 10; a.p[0] = f.once_or_repeat(); }
    else if (name == "hint") {
        a.code = 11; cell();
        a.p[2] = f.number("number", 0);
        check_range(f, "hint number", a.p[2], 1, 100);
    } else if (name == "paint_goal") { a.code = 12; }
    else if (name == "glyph_goal") {
        a.code = 13;
        a.p[0] = f.number("count", 0);
        check_range(f, "glyph count", a.p[0], 1, 8);
    } else if (name == "teleporter") {
        a.code = 14; cell();
        f.pair("to", a.p[2], a.p[3]);
        a.p[4] = f.direction("exit", 0);
    } else if (name == "bonus") {
        a.code = 15; cell();
        a.p[2] = f.number("type", 0);
        check_range(f, "bonus type", a.p[2], 1, 17);
    } else if (name == "move_out") {
        a.code = 16; cell();
        a.p[2] = f.number("out", 0);
    } else {
        f.fail("unknown action '" + name + "'");
    }
    f.finish();
    return a;
}

// One line of the solution part: `solution within=S`, `move T KIND X Y` or `accelerate T`.
inline void read_solution_line(Solution& solution, const std::vector<std::string>& words,
                               const std::string& where, int line) {
    auto fail = [&](const std::string& what) -> void { throw SourceError(where + ": " + what); };
    const std::string& key = words[0];
    if (key == "solution") {
        if (solution.line != 0) fail("the solution is given twice");
        if (words.size() != 2 || words[1].rfind("within=", 0) != 0)
            fail("say 'solution within=SECONDS'");
        if (!parse_seconds(words[1].substr(7), solution.within_ms) || solution.within_ms <= 0 ||
            solution.within_ms > 3600 * 1000)
            fail("within=" + words[1].substr(7) + " is not a time from 0.001 to 3600 seconds");
        solution.line = line;
        return;
    }
    if (solution.line == 0) fail("'" + key + "' lines belong after a 'solution within=SECONDS' line");
    Move m;
    m.line = line;
    if (key == "move") {
        if (words.size() != 5) fail("say 'move SECONDS KIND X Y'");
        auto kind = token_kind_names().find(words[2]);
        if (kind == token_kind_names().end())
            fail("'" + words[2] + "' is no token kind (up right down left bridge)");
        m.kind = kind->second;
        if (!parse_int(words[3], m.x) || !parse_int(words[4], m.y))
            fail("the cell '" + words[3] + " " + words[4] + "' is not two numbers");
    } else {
        if (words.size() != 2) fail("say 'accelerate SECONDS'");
        m.type = Move::Accelerate;
    }
    if (!parse_seconds(words[1], m.time_ms))
        fail("'" + words[1] + "' is not a time in seconds (at most three decimals)");
    solution.moves.push_back(m);
}

inline bool is_solution_keyword(const std::string& key) {
    return key == "solution" || key == "move" || key == "accelerate";
}

// Every cell an object or action names must lie on the map, and the OUTs must come before the
// teleporters and kinds 5 to 8, which the game inserts next to the most recent OUT.
inline void check_level(const Level& level, const std::string& source) {
    auto where = [&](int line) { return source + ":" + std::to_string(line); };
    bool seen_inserted_kind = false;
    int outs = 0, generators = 0;
    for (const Object& o : level.objects) {
        if (!level.on_map(o.x, o.y)) throw SourceError(where(o.line) + ": the cell lies off the map");
        if (o.kind == Out && seen_inserted_kind)
            throw SourceError(where(o.line) + ": list the OUTs before teleporters and kinds 5 to 8");
        if (o.kind == Teleporter || o.kind >= Accelerator) seen_inserted_kind = true;
        if (o.kind == Teleporter && !level.on_map(o.a, o.b))
            throw SourceError(where(o.line) + ": the destination lies off the map");
        outs += o.kind == Out;
        generators += o.kind == Generator;
    }
    for (const Object& o : level.objects) {
        for (const Action& a : o.actions) {
            const bool names_cell = (a.code >= 1 && a.code <= 7) || a.code == 11 || a.code >= 14;
            if (names_cell && !level.on_map(a.p[0], a.p[1]))
                throw SourceError(where(a.line) + ": the cell lies off the map");
            if (a.code == 14 && !level.on_map(a.p[2], a.p[3]))
                throw SourceError(where(a.line) + ": the destination lies off the map");
            if (a.code == 16 && (a.p[2] < 1 || a.p[2] > outs))
                throw SourceError(where(a.line) + ": there is no OUT number " + std::to_string(a.p[2]));
        }
    }
    if (generators == 0 || outs == 0)
        throw SourceError(source + ": a level needs at least one generator and one OUT");
    for (const Move& m : level.solution.moves)
        if (m.type == Move::Token && !level.on_map(m.x, m.y))
            throw SourceError(where(m.line) + ": the cell lies off the map");
}

}  // namespace detail

// Reads a whole source; `source` names it in error messages.
inline Level read_level(std::istream& in, const std::string& source) {
    using namespace detail;
    Level level;
    std::map<char, int> legend{{'.', 0}, {'#', kEdgedFloor}};
    for (char c = '1'; c <= '9'; ++c) legend[c] = c - '0';

    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    auto where = [&](size_t index) { return source + ":" + std::to_string(index + 1); };

    std::set<int> layers_given;
    bool have_size = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto words = split_words(lines[i]);
        if (words.empty() || words[0][0] == '#') continue;
        const std::string& key = words[0];
        if (is_solution_keyword(key)) {
            read_solution_line(level.solution, words, where(i), static_cast<int>(i + 1));
            continue;
        }
        if (level.solution.line != 0)
            throw SourceError(where(i) + ": only move and accelerate lines may follow the solution line");
        if (key == "tileset") {
            if (words.size() != 2) throw SourceError(where(i) + ": tileset takes one name");
            level.tileset = words[1];
        } else if (key == "size" || key == "layers") {
            if (!level.objects.empty() || !layers_given.empty())
                throw SourceError(where(i) + ": give '" + key + "' before the layers and objects");
            int w = 0, h = 0;
            if (key == "size") {
                if (words.size() != 3 || !parse_int(words[1], w) || !parse_int(words[2], h) || w < 1 ||
                    h < 1 || w > 256 || h > 256)
                    throw SourceError(where(i) + ": size takes a width and a height from 1 to 256");
                level.width = w;
                level.height = h;
                have_size = true;
            } else {
                if (words.size() != 2 || !parse_int(words[1], w) || w < 2 || w > 8)
                    throw SourceError(where(i) + ": layers takes a number from 2 to 8");
                level.layers = w;
            }
        } else if (key == "tile") {
            int frame = 0;
            if (words.size() != 3 || words[1].size() != 1 || !parse_int(words[2], frame) || frame < 0 ||
                frame > 63)
                throw SourceError(where(i) + ": tile takes one character and a frame from 0 to 63");
            legend[words[1][0]] = frame;
        } else if (key == "layer") {
            int layer = -1;
            if (!have_size) throw SourceError(where(i) + ": give the size before the layers");
            if (words.size() != 2 || !parse_int(words[1], layer) || layer < 0 || layer >= level.layers)
                throw SourceError(where(i) + ": no such layer");
            if (!layers_given.insert(layer).second) throw SourceError(where(i) + ": layer given twice");
            if (level.tiles.empty()) level.tiles.assign(size_t(level.width) * level.height * level.layers, 0);
            for (int y = 0; y < level.height; ++y) {
                ++i;
                if (i >= lines.size()) throw SourceError(where(i - 1) + ": the layer has too few rows");
                const std::string& row = lines[i];
                if (static_cast<int>(row.size()) != level.width)
                    throw SourceError(where(i) + ": a row must have " + std::to_string(level.width) +
                                      " characters");
                for (int x = 0; x < level.width; ++x) {
                    auto it = legend.find(row[x]);
                    if (it == legend.end())
                        throw SourceError(where(i) + ": '" + std::string(1, row[x]) + "' is no tile");
                    level.tile(layer, x, y) = it->second;
                }
            }
            resolve_edged_floor(level, layer);
        } else if (key == "-") {
            if (level.objects.empty() || level.objects.back().kind != Trigger)
                throw SourceError(where(i) + ": actions belong under a trigger");
            Action a = read_action(words, where(i));
            a.line = static_cast<int>(i + 1);
            level.objects.back().actions.push_back(a);
        } else {
            if (!have_size) throw SourceError(where(i) + ": give the size before the objects");
            Object o = read_object(key, words, where(i));
            o.line = static_cast<int>(i + 1);
            level.objects.push_back(o);
        }
    }
    if (level.tileset.empty()) throw SourceError(source + ": the tileset is missing");
    if (!have_size) throw SourceError(source + ": the size is missing");
    if (level.tiles.empty()) level.tiles.assign(size_t(level.width) * level.height * level.layers, 0);
    check_level(level, source);
    return level;
}

}  // namespace levelsrc
