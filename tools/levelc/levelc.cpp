// levelc: compiles one hand-written level source into the game's level file.
//   levelc [--help-file F]... [--gfx DIR] <source.level> <N.map>
// Before it writes anything it runs the author's checks of lints.h: every --help-file is checked for
// the level's hint lines, and with --gfx (the staged picture folder) the floor's contrast against
// the background of the world the level is played in and every OUT's against its floor.
// The map format is described in level_map.h. A source's solution lines are read and checked but
// not written: the game never plays them (tools/replay does).
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "level_map.h"
#include "level_source.h"
#include "lints.h"

namespace {

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

bool read_png(const std::string& path, Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// Mean colour of the pixels of (x, y, w, h) that are at least half opaque.
bool mean_colour(const Picture& p, int x0, int y0, int w, int h, std::array<double, 3>& out) {
    double sum[3] = {0, 0, 0}, n = 0;
    for (int y = y0; y < y0 + h && y < p.height; ++y)
        for (int x = x0; x < x0 + w && x < p.width; ++x) {
            const uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
            if (px[3] < 128) continue;
            for (int c = 0; c < 3; ++c) sum[c] += px[c];
            n += 1;
        }
    if (n == 0) return false;
    for (int c = 0; c < 3; ++c) out[c] = sum[c] / n;
    return true;
}

// The colours the contrast check compares: the tileset's 64 x 64 frames, left to right and top to
// bottom, and the background of the level's world (the change comes on entering 9, 19, 29 ...).
bool read_colours(const std::string& gfx, const levelsrc::Level& level, int number, levelsrc::LintContext& context) {
    Picture tiles, background;
    const std::string world = std::to_string(((number + 1) / 10) % 10);
    if (!read_png(gfx + "/" + level.tileset + ".png", tiles)) {
        std::cerr << "levelc: no tileset picture " << gfx << "/" << level.tileset << ".png\n";
        return false;
    }
    if (!read_png(gfx + "/world_" + world + ".png", background) &&
        !read_png(gfx + "/world_0.png", background)) {
        std::cerr << "levelc: no world background in " << gfx << "\n";
        return false;
    }
    const int columns = tiles.width / 64;
    for (int frame = 1; columns > 0 && frame < 64; ++frame) {
        std::array<double, 3> colour{};
        if (mean_colour(tiles, frame % columns * 64, frame / columns * 64, 64, 64, colour))
            context.frame_colour[frame] = colour;
    }
    mean_colour(background, 0, 0, background.width, background.height, context.background_colour);
    context.have_colours = true;
    return true;
}

// The mean colour of an OUT of each colour as the board draws it: the base (frame 9 of the board
// pictures) with the glow (frame 12) over it in the OUT's tint, over its rim.
bool read_out_colours(const std::string& gfx, levelsrc::LintContext& context) {
    Picture board;
    if (!read_png(gfx + "/commands_644.png", board) || board.width < 64) {
        std::cerr << "levelc: no board pictures " << gfx << "/commands_644.png\n";
        return false;
    }
    const int columns = board.width / 64;
    auto pixel = [&](int frame, int x, int y) {
        return &board.rgba[(size_t(frame / columns * 64 + y) * board.width + frame % columns * 64 + x) * 4];
    };
    if ((12 / columns + 1) * 64 > board.height) return false;
    // The OUT's outline: the pixels it covers at least half, and of those its rim, the ones within
    // rim_pixels of an uncovered pixel. The rim is what meets the floor, so the rim is measured.
    constexpr int rim_pixels = 6;
    bool covered[64][64];
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double ag = pixel(12, x, y)[3] / 255.0, ab = pixel(9, x, y)[3] / 255.0;
            covered[y][x] = ag + ab * (1 - ag) >= 0.5;
        }
    auto on_rim = [&](int x, int y) {
        for (int dy = -rim_pixels; dy <= rim_pixels; ++dy)
            for (int dx = -rim_pixels; dx <= rim_pixels; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= 64 || ny >= 64 || !covered[ny][nx]) return true;
            }
        return false;
    };
    for (int colour = 0; colour < 5; ++colour) {
        const auto tint = levelsrc::lint_detail::out_tint(colour);
        double sum[3] = {0, 0, 0}, n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                if (!covered[y][x] || !on_rim(x, y)) continue;
                const uint8_t* base = pixel(9, x, y);
                const uint8_t* glow = pixel(12, x, y);
                const double ag = glow[3] / 255.0, ab = base[3] / 255.0;
                const double a = ag + ab * (1 - ag);
                for (int c = 0; c < 3; ++c)
                    sum[c] += (glow[c] * tint[c] / 255.0 * ag + base[c] * ab * (1 - ag)) / a;
                n += 1;
            }
        if (n == 0) return false;
        for (int c = 0; c < 3; ++c) context.out_colour[colour][c] = sum[c] / n;
    }
    context.have_out_colours = true;
    return true;
}

int usage() {
    std::cerr << "usage: levelc [--help-file F]... [--gfx DIR] <source.level> <N.map>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    levelsrc::LintContext context;
    std::string gfx;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (std::strcmp(argv[i], "--help-file") == 0)
            context.help_files.emplace_back(std::filesystem::path(argv[i + 1]).filename().string(),
                                            read_lines(argv[i + 1]));
        else if (std::strcmp(argv[i], "--gfx") == 0)
            gfx = argv[i + 1];
        else
            return usage();
    }
    if (argc - i != 2) return usage();
    const char* source = argv[i];
    const char* target = argv[i + 1];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << "levelc: cannot read " << source << '\n';
        return 1;
    }
    try {
        const levelsrc::Level level = levelsrc::read_level(in, source);
        const int number = std::atoi(std::filesystem::path(source).stem().string().c_str());
        if (!gfx.empty() && (!read_colours(gfx, level, number, context) || !read_out_colours(gfx, context)))
            return 1;
        const auto findings = levelsrc::lint_level(level, source, context);
        for (const std::string& finding : findings) std::cerr << "levelc: " << finding << '\n';
        if (!findings.empty()) return 1;
        std::ostringstream text;
        levelsrc::write_map(text, level);
        // Written whole at the end, so a failed build never leaves half a level behind.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << text.str();
        out.close();
        if (!out) {
            std::cerr << "levelc: cannot write " << target << '\n';
            return 1;
        }
    } catch (const levelsrc::SourceError& e) {
        std::cerr << "levelc: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
