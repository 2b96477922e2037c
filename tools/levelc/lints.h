#pragma once
// Checks of a level source that catch an author's mistakes the game itself would accept: each finding
// is a message naming the source line. The level compiler refuses a level with any finding.
//   - an OUT no creature can ever reach;
//   - a paint goal on a map that holds gratings or toggle traps (those cells can never all be painted);
//   - an object hidden for good under the goal panels of row 0 or under the token bar;
//   - a hint number whose line in a help file is empty;
//   - too little contrast between the floor of the tileset and the world's background;
//   - an OUT whose rim is hardly lighter or darker than the floor it stands on (or is moved to).
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "level_source.h"
#include "world/level_format.h"

namespace levelsrc {

// What the checks need beside the source: the help files' lines and, for the contrast check, the
// mean colours of the floor frames of the tileset and of the world background.
struct LintContext {
    std::vector<std::pair<std::string, std::vector<std::string>>> help_files;  // name, lines
    bool have_colours = false;
    std::map<int, std::array<double, 3>> frame_colour;   // tile frame -> mean RGB of its opaque pixels
    std::array<double, 3> background_colour{};
    // For the OUT check: the mean colour of the rim of an OUT of each colour 0 to 4 as the board
    // draws it (its base with the glow over it in the OUT's tint): the band of its outline that
    // meets the floor.
    bool have_out_colours = false;
    std::array<std::array<double, 3>, 5> out_colour{};
};

namespace lint_detail {

constexpr int kGrating = 6;

// A point of the play screen the token bar covers: the game's own zone of the bar.
inline bool under_token_bar(int screen_y) { return screen_y >= bar_zone_top; }

inline bool is_decoration(const Object& o) { return o.kind == Special && (o.a == 50 || o.a == 99); }
inline bool is_toggle_trap(const Object& o) { return o.kind == Special && o.a == 2; }

// The map's pixel extent as the game measures it: up to the last cell holding any tile.
inline void map_extent(const Level& level, int& pixel_w, int& pixel_h) {
    int largest_x = 0, largest_y = 0;
    for (int layer = 0; layer < level.layers; ++layer)
        for (int x = 0; x < level.width; ++x)
            for (int y = 0; y < level.height; ++y)
                if (level.tile(layer, x, y) != 0) {
                    largest_x = std::max(largest_x, x);
                    largest_y = std::max(largest_y, y);
                }
    pixel_w = largest_x * cell_pixels + cell_pixels;
    pixel_h = largest_y * cell_pixels + cell_pixels;
}

// Cells a creature could ever stand on, whatever the player does: floor reached from a generator
// through neighbouring cells (the player can turn a creature anywhere), teleporter jumps, and holes
// as floor when the level hands out or lays bridges.
inline std::vector<bool> reachable_cells(const Level& level) {
    bool bridges = false;
    std::vector<bool> floor(size_t(level.width) * level.height);
    auto index = [&](int x, int y) { return size_t(y) * level.width + x; };
    for (int x = 0; x < level.width; ++x)
        for (int y = 0; y < level.height; ++y) floor[index(x, y)] = level.tile(0, x, y) != 0;
    std::multimap<size_t, size_t> jumps;
    for (const Object& o : level.objects) {
        if (o.kind == Bonus) bridges = true;   // a bridge token, or a random bonus that may be one
        if (o.kind == Teleporter && level.on_map(o.a, o.b)) jumps.emplace(index(o.x, o.y), index(o.a, o.b));
        for (const Action& a : o.actions) {
            if (a.code == 1 || a.code == 15) bridges = true;
            if (a.code == 1 && level.on_map(a.p[0], a.p[1])) floor[index(a.p[0], a.p[1])] = true;
            if (a.code == 14 && level.on_map(a.p[0], a.p[1]) && level.on_map(a.p[2], a.p[3]))
                jumps.emplace(index(a.p[0], a.p[1]), index(a.p[2], a.p[3]));
        }
    }
    std::vector<bool> seen(floor.size());
    std::queue<std::pair<int, int>> todo;
    for (const Object& o : level.objects)
        if (o.kind == Generator && !seen[index(o.x, o.y)]) {
            seen[index(o.x, o.y)] = true;
            todo.emplace(o.x, o.y);
        }
    static const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop();
        auto visit = [&](int nx, int ny) {
            if (!level.on_map(nx, ny) || seen[index(nx, ny)]) return;
            if (!floor[index(nx, ny)] && !bridges) return;
            seen[index(nx, ny)] = true;
            todo.emplace(nx, ny);
        };
        for (int d = 0; d < 4; ++d) visit(x + dx[d], y + dy[d]);
        for (auto [it, end] = jumps.equal_range(index(x, y)); it != end; ++it)
            visit(int(it->second % level.width), int(it->second / level.width));
    }
    return seen;
}

// CIE L*a*b* of an sRGB colour, for a colour difference the eye agrees with.
inline std::array<double, 3> lab(const std::array<double, 3>& rgb) {
    auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(rgb[0]), g = linear(rgb[1]), b = linear(rgb[2]);
    const double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

inline double colour_difference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    const auto la = lab(a), lb = lab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

// The tint of an OUT's glow halfway through its pulse (sine 0), per colour 0 to 4: the board's own
// (s + 32, s + 32, 255) for blue and so on, with s = 0.
inline std::array<int, 3> out_tint(int colour) {
    static const std::array<int, 3> tints[5] = {
        {255, 255, 255}, {32, 32, 255}, {192, 0, 0}, {0, 192, 0}, {255, 255, 32}};
    return tints[colour >= 0 && colour < 5 ? colour : 0];
}

inline const char* colour_name(int colour) {
    static const char* names[5] = {"white", "blue", "red", "green", "yellow"};
    return colour >= 0 && colour < 5 ? names[colour] : "white";
}

}  // namespace lint_detail

// The smallest colour difference (CIE76 delta E) between a level's floor and its background that
// still reads at a glance (sand on the desert sky gives 14, stone on the blue sky 21).
constexpr double kMinFloorContrast = 18.0;

// The floor's mean colour over the level's layer-0 cells (weighted by use) against the background's.
inline double floor_contrast(const Level& level, const LintContext& context) {
    std::array<double, 3> sum{};
    double count = 0;
    for (int x = 0; x < level.width; ++x)
        for (int y = 0; y < level.height; ++y) {
            auto it = context.frame_colour.find(level.tile(0, x, y));
            if (level.tile(0, x, y) == 0 || it == context.frame_colour.end()) continue;
            for (int c = 0; c < 3; ++c) sum[c] += it->second[c];
            count += 1;
        }
    if (count == 0) return 1000;
    for (double& c : sum) c /= count;
    return lint_detail::colour_difference(sum, context.background_colour);
}

// The smallest lightness difference (CIE L*) between an OUT's rim and the floor under it that
// still shows its outline at a glance: hue alone does not, so a blue OUT on blue ice or a white
// one on pale candy needs a rim lighter or darker than the floor.
constexpr double kMinOutContrast = 12.0;

// An OUT of the colour against the floor frame of cell (x, y); 1000 where the cell has no floor
// colour (a hole, or a frame the tileset leaves empty).
inline double out_contrast(const Level& level, const LintContext& context, int colour, int x, int y) {
    if (!level.on_map(x, y) || colour < 0 || colour > 4) return 1000;
    auto it = context.frame_colour.find(level.tile(0, x, y));
    if (level.tile(0, x, y) == 0 || it == context.frame_colour.end()) return 1000;
    return std::fabs(lint_detail::lab(context.out_colour[colour])[0] - lint_detail::lab(it->second)[0]);
}

inline std::vector<std::string> lint_level(const Level& level, const std::string& source,
                                           const LintContext& context) {
    using namespace lint_detail;
    std::vector<std::string> findings;
    auto at = [&](int line, const std::string& what) {
        findings.push_back(source + ":" + std::to_string(line) + ": " + what);
    };

    // OUTs: reachable where they stand or where a trigger moves them.
    const std::vector<bool> reach = reachable_cells(level);
    auto reached = [&](int x, int y) { return level.on_map(x, y) && reach[size_t(y) * level.width + x]; };
    std::vector<const Object*> outs;
    for (const Object& o : level.objects)
        if (o.kind == Out) outs.push_back(&o);
    std::vector<bool> out_moves_reached(outs.size() + 1, false);
    for (const Object& o : level.objects)
        for (const Action& a : o.actions)
            if (a.code == 16 && a.p[2] >= 1 && a.p[2] <= int(outs.size()) && reached(a.p[0], a.p[1]))
                out_moves_reached[a.p[2] - 1] = true;
    for (size_t i = 0; i < outs.size(); ++i)
        if (!reached(outs[i]->x, outs[i]->y) && !out_moves_reached[i])
            at(outs[i]->line, "no creature can ever reach this OUT");

    // Paint goals.
    bool paint_goal = false, grating = false;
    int paint_line = 0, toggle_line = 0;
    for (const Object& o : level.objects) {
        if (is_toggle_trap(o)) toggle_line = o.line;
        for (const Action& a : o.actions) {
            if (a.code == 12) paint_goal = true, paint_line = a.line;
            if (a.code == 7) toggle_line = a.line;
        }
    }
    for (int x = 0; x < level.width; ++x)
        for (int y = 0; y < level.height; ++y) grating = grating || level.tile(0, x, y) == kGrating;
    if (paint_goal && grating) at(paint_line, "a paint goal on a map with gratings can never be met");
    if (paint_goal && toggle_line)
        at(paint_line, "a paint goal on a map with toggle traps (line " + std::to_string(toggle_line) +
                           ") can never be met");

    // Hidden objects: the panels cover row 0 from the right, one per colour the level counts; the
    // token bar covers the screen's foot. Each is checked at the scroll that shows the cell best.
    int pixel_w = 0, pixel_h = 0;
    map_extent(level, pixel_w, pixel_h);
    const int scroll_x_min = std::min(0, layout_width - pixel_w - scroll_room_right);
    const int scroll_y_min = std::min(0, layout_height - pixel_h - scroll_room_below);
    // Each OUT colour 0 to 4 makes its goal record active, and each active record has a panel.
    std::vector<bool> colours(5, false);
    for (const Object& o : level.objects)
        if (o.kind == Out && o.a >= 0 && o.a < 5) colours[o.a] = true;
    int panels = 0;
    for (bool c : colours) panels += c;
    for (const Object& o : level.objects) {
        if (is_decoration(o)) continue;
        const int centre_x = o.x * cell_pixels + cell_pixels / 2 + scroll_x_min;
        const int centre_y = o.y * cell_pixels + cell_pixels / 2 + scroll_y_min;
        if (o.y == 0 && centre_x >= layout_width - goal_panel_width * panels)
            at(o.line, "hidden under the goal panels of row 0");
        if (under_token_bar(centre_y)) at(o.line, "hidden under the token bar");
    }

    // Hints.
    for (const Object& o : level.objects)
        for (const Action& a : o.actions) {
            if (a.code != 11) continue;
            for (const auto& [name, lines] : context.help_files) {
                const size_t n = size_t(a.p[2]);
                if (n > lines.size() || lines[n - 1].empty())
                    at(a.line, "hint " + std::to_string(n) + " has no line in " + name);
            }
        }

    if (context.have_colours) {
        const double contrast = floor_contrast(level, context);
        if (contrast < kMinFloorContrast)
            findings.push_back(source + ": the floor of " + level.tileset + " barely stands out from the world's "
                               "background (colour difference " + std::to_string(int(contrast)) + ", at least " +
                               std::to_string(int(kMinFloorContrast)) + ")");
    }

    // OUTs against their floor, where they stand and where a plate moves them.
    if (context.have_colours && context.have_out_colours) {
        auto check = [&](int line, int colour, int x, int y) {
            const double contrast = out_contrast(level, context, colour, x, y);
            if (contrast < kMinOutContrast)
                at(line, std::string("the ") + colour_name(colour) + " OUT at (" + std::to_string(x) + "," +
                             std::to_string(y) + ") barely stands out from the floor of " + level.tileset +
                             " (lightness difference " + std::to_string(int(contrast)) + ", at least " +
                             std::to_string(int(kMinOutContrast)) + ")");
        };
        for (const Object* o : outs) check(o->line, o->a, o->x, o->y);
        for (const Object& o : level.objects)
            for (const Action& a : o.actions)
                if (a.code == 16 && a.p[2] >= 1 && a.p[2] <= int(outs.size()))
                    check(a.line, outs[a.p[2] - 1]->a, a.p[0], a.p[1]);
    }
    return findings;
}

}  // namespace levelsrc
