// gfxgen: paints every picture of the game.
//   gfxgen --gfx <folder>        writes all PNG files into the folder
//   gfxgen --logo-inc <file>     writes the embedded logo as a C list of bytes
//   gfxgen --logo-png <file>     writes the logo as a PNG too (to look at it)
//   gfxgen --icons <folder>      writes the desktop icon in every size, and as SVG
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "sheets.h"

namespace {

// Each sheet is painted before its result is merged with &=, which does not short-circuit, so one
// failed picture leaves the rest still written and only turns the final result false.
bool write_pictures(const std::string& dir) {
    bool ok = true;
    ok &= sheet_backdrop(dir);
    ok &= sheet_arrived(dir);
    ok &= sheet_shapes(dir);
    ok &= sheet_hand(dir);
    ok &= sheet_tilesets(dir);
    ok &= sheet_creatures(dir, 0);
    ok &= sheet_creatures(dir, 1);
    ok &= sheet_tokens(dir);
    ok &= sheet_commands(dir);
    ok &= sheet_worlds(dir);
    ok &= sheet_command_bar(dir);
    ok &= sheet_teleporter(dir);
    ok &= sheet_fx(dir);
    ok &= sheet_star(dir);
    ok &= sheet_accelerator(dir);
    ok &= sheet_smoke(dir);
    ok &= sheet_title(dir);
    ok &= sheet_goal_panel(dir);
    ok &= sheet_result(dir);
    ok &= sheet_specials(dir);
    ok &= sheet_bonus(dir);
    ok &= sheet_parchment(dir);
    ok &= sheet_menu(dir);
    ok &= sheet_pattern_tiles(dir);
    ok &= sheet_tutorial(dir);
    return ok;
}

bool write_logo_inc(const std::string& path, const std::vector<uint8_t>& png) {
    std::ofstream out(path, std::ios::trunc);
    for (size_t i = 0; i < png.size(); ++i) {
        // The cast makes the stream print a number such as 137 instead of a raw character. The
        // last value gets a newline instead of a comma, so bytes 1, 2 become "1,2".
        out << static_cast<int>(png[i]) << (i + 1 < png.size() ? "," : "\n");
        if (i % 24 == 23) out << '\n';
    }
    return static_cast<bool>(out);
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps the stream from translating bytes that look like line ends, which would
    // corrupt the PNG.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    bool ok = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--gfx") {
            ok = write_pictures(value) && ok;
        } else if (option == "--logo-inc") {
            ok = write_logo_inc(value, logo_png()) && ok;
        } else if (option == "--logo-png") {
            ok = write_file(value, logo_png()) && ok;
        } else if (option == "--icons") {
            ok = write_icons(value) && ok;
        } else {
            std::fprintf(stderr, "gfxgen: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: gfxgen [--gfx folder] [--logo-inc file] [--logo-png file] [--icons folder]\n");
        return 2;
    }
    if (!ok) std::fprintf(stderr, "gfxgen: some pictures could not be written\n");
    return ok ? 0 : 1;
}
