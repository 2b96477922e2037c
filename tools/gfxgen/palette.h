#pragma once
// The colours every picture of the game is painted with, so that all sheets share one look.

struct Rgb {
    double r, g, b;                     // 0..1
};

constexpr Rgb rgb8(int r, int g, int b) { return Rgb{r / 255.0, g / 255.0, b / 255.0}; }
Rgb mix(Rgb a, Rgb b, double t);        // t = 0 gives a, t = 1 gives b
Rgb lighter(Rgb c, double t);           // towards white
Rgb darker(Rgb c, double t);            // towards black

namespace pal {
// The five creature colours, in colour-index order (white, blue, red, green, yellow).
constexpr Rgb creature[5] = {rgb8(255, 255, 255), rgb8(18, 67, 235), rgb8(245, 67, 67),
                             rgb8(0, 192, 0), rgb8(255, 255, 0)};

constexpr Rgb ink = rgb8(44, 30, 66);          // the outline of everything: a deep plum
constexpr Rgb white = rgb8(255, 255, 255);
constexpr Rgb black = rgb8(0, 0, 0);
constexpr Rgb light_grey = rgb8(214, 214, 222); // shading of pictures that the game tints
constexpr Rgb mid_grey = rgb8(160, 160, 172);
constexpr Rgb dark_grey = rgb8(92, 92, 108);

constexpr Rgb orange = rgb8(255, 150, 30);
constexpr Rgb gold = rgb8(255, 204, 40);
constexpr Rgb cream = rgb8(255, 246, 222);
constexpr Rgb wood = rgb8(196, 128, 64);
constexpr Rgb wood_dark = rgb8(140, 84, 40);
constexpr Rgb stone = rgb8(168, 164, 176);
constexpr Rgb stone_dark = rgb8(112, 108, 124);
constexpr Rgb metal = rgb8(150, 166, 186);
constexpr Rgb teal = rgb8(32, 200, 190);
constexpr Rgb purple = rgb8(150, 80, 230);
constexpr Rgb magenta = rgb8(236, 64, 180);
constexpr Rgb sky = rgb8(110, 190, 255);
constexpr Rgb leaf = rgb8(70, 180, 70);
constexpr Rgb danger = rgb8(235, 50, 40);
constexpr Rgb good = rgb8(60, 200, 80);
}  // namespace pal
