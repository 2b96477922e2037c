// levelc: compiles one hand-written level source into the game's level file.
//   levelc <source.level> <N.map>
// The map file is decimal text, one value per line: a five-line header, two lines per cell (layer by
// layer, column by column, row by row), the object count, then per object fifteen lines, its action
// count and eight lines per action.
#include <fstream>
#include <iostream>
#include <sstream>

#include "level_source.h"

namespace {

void write_map(std::ostream& out, const levelsrc::Level& level) {
    out << level.tileset << '\n' << 0 << '\n' << level.layers << '\n'
        << level.width << '\n' << level.height << '\n';
    for (int layer = 0; layer < level.layers; ++layer)
        for (int x = 0; x < level.width; ++x)
            for (int y = 0; y < level.height; ++y)
                out << 0 << '\n' << level.tile(layer, x, y) << '\n';
    out << level.objects.size() << '\n';
    for (const levelsrc::Object& o : level.objects) {
        // x, y, two unused, kind, two unused, D, one unused, A, B, C, three unused.
        const int record[15] = {o.x, o.y, 0, 0, o.kind, 0, 0, o.d, 0, o.a, o.b, o.c, 0, 0, 0};
        for (int value : record) out << value << '\n';
        out << o.actions.size() << '\n';
        for (const levelsrc::Action& a : o.actions) {
            out << a.code << '\n' << 0 << '\n' << 0 << '\n';
            for (int p : a.p) out << p << '\n';
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: levelc <source.level> <N.map>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "levelc: cannot read " << argv[1] << '\n';
        return 1;
    }
    try {
        const levelsrc::Level level = levelsrc::read_level(in, argv[1]);
        std::ostringstream text;
        write_map(text, level);
        // Written whole at the end, so a failed build never leaves half a level behind.
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << text.str();
        out.close();
        if (!out) {
            std::cerr << "levelc: cannot write " << argv[2] << '\n';
            return 1;
        }
    } catch (const levelsrc::SourceError& e) {
        std::cerr << "levelc: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
