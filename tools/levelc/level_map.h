#pragma once
// Writes a read level source as the game's level file (maps/N.map), in the layout of the game's own
// world/level_format.h. The solution is not part of the game's file: it is left out.
#include <ostream>

#include "level_source.h"
#include "world/level_format.h"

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
        int record[level_object_fields] = {};
        record[field_cell_x] = o.x;
        record[field_cell_y] = o.y;
        record[field_kind] = o.kind;
        record[field_param_d] = o.d;
        record[field_param_a] = o.a;
        record[field_param_b] = o.b;
        record[field_param_c] = o.c;
        for (int value : record) out << value << '\n';
        out << o.actions.size() << '\n';
        for (const Action& a : o.actions) {
            static_assert(std::tuple_size_v<decltype(a.p)> == level_action_params);
            out << a.code << '\n' << 0 << '\n' << 0 << '\n';
            for (int p : a.p) out << p << '\n';
        }
    }
}

}  // namespace levelsrc
