#pragma once
// Writes a read level source as the game's level file (maps/N.map). The map file is decimal text,
// one value per line: a five-line header, two lines per cell (layer by layer, column by column, row
// by row), the object count, then per object fifteen lines, its action count and eight lines per
// action. The solution is not part of the game's file: it is left out.
#include <ostream>

#include "level_source.h"

namespace levelsrc {

inline void write_map(std::ostream& out, const Level& level) {
    out << level.tileset << '\n' << 0 << '\n' << level.layers << '\n'
        << level.width << '\n' << level.height << '\n';
    for (int layer = 0; layer < level.layers; ++layer)
        for (int x = 0; x < level.width; ++x)
            for (int y = 0; y < level.height; ++y)
                out << 0 << '\n' << level.tile(layer, x, y) << '\n';
    out << level.objects.size() << '\n';
    for (const Object& o : level.objects) {
        // x, y, two unused, kind, two unused, D, one unused, A, B, C, three unused.
        const int record[15] = {o.x, o.y, 0, 0, o.kind, 0, 0, o.d, 0, o.a, o.b, o.c, 0, 0, 0};
        for (int value : record) out << value << '\n';
        out << o.actions.size() << '\n';
        for (const Action& a : o.actions) {
            out << a.code << '\n' << 0 << '\n' << 0 << '\n';
            for (int p : a.p) out << p << '\n';
        }
    }
}

}  // namespace levelsrc
