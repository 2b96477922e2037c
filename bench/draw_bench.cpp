// One heavy play frame drawn into the back buffer under the dummy video driver: the 640 x 480
// background tiled, two map layers of 10 x 8 tiles of 64 pixels, 450 creatures (shadow, body and
// eyes, 32 x 32 frames), 100 rotated and scaled 64 x 64 particles and 20 lines of text. The same
// draws are made once through our layer and once with raw SDL calls on the same renderer and
// target; the run ends with both times per frame and their ratio.
//
//   SDL_VIDEODRIVER=dummy ./bench/draw_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/draw_internal.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/image.h"

namespace {

constexpr int creature_count = 450;
constexpr int particle_count = 100;
constexpr int text_lines = 20;
const std::string text_line = "Level 12  Score 004520  Lives 3";

// A repeatable spread of positions, colours and angles, the same for both ways of drawing.
struct Lcg {
    uint32_t state = 12345;
    int next(int n) {
        state = state * 1664525u + 1013904223u;
        return (int)((state >> 8) % (uint32_t)n);
    }
};

struct Creature {
    int x, y, frame, r, g, b;
};
struct Particle {
    int x, y, frame;
    double angle, scale, alpha;
};

struct Scene {
    std::vector<int> layer0, layer1;   // tile frame per cell
    std::vector<Creature> creatures;
    std::vector<Particle> particles;
};

Scene make_scene() {
    Lcg rnd;
    Scene s;
    for (int i = 0; i < 80; ++i) {
        s.layer0.push_back(rnd.next(16));
        s.layer1.push_back(rnd.next(16));
    }
    for (int i = 0; i < creature_count; ++i)
        s.creatures.push_back({rnd.next(620), rnd.next(460), rnd.next(8), rnd.next(256), rnd.next(256), rnd.next(256)});
    for (int i = 0; i < particle_count; ++i)
        s.particles.push_back({rnd.next(640), rnd.next(480), rnd.next(4), rnd.next(360) * 1.0,
                               0.5 + rnd.next(150) / 100.0, 0.2 + rnd.next(80) / 100.0});
    return s;
}

// Frames with some transparency, like the game's pictures.
std::vector<std::vector<uint32_t>> frames_of(int w, int h, int count, int seed, bool opaque) {
    std::vector<std::vector<uint32_t>> frames(count);
    for (int f = 0; f < count; ++f) {
        frames[f].resize((size_t)w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double dx = x - w / 2.0, dy = y - h / 2.0;
                bool inside = opaque || dx * dx + dy * dy < (w / 2.0) * (w / 2.0);
                uint32_t a = inside ? 255u : (x + y) % 3 == 0 ? 96u : 0u;
                uint32_t c = (uint32_t)((x * 7 + y * 3 + f * 40 + seed) & 255);
                frames[f][(size_t)y * w + x] = a << 24 | c << 16 | (255 - c) << 8 | (uint32_t)seed;
            }
    }
    return frames;
}

struct Pictures {
    TImageRef background, tiles, shadow, body, eyes, particle;
};

Pictures make_pictures() {
    Pictures p;
    p.background = img_make(640, 480, frames_of(640, 480, 1, 10, true), 6);
    p.tiles = img_make(64, 64, frames_of(64, 64, 16, 20, false), 7);
    p.shadow = img_make(32, 32, frames_of(32, 32, 1, 30, false), 7);
    p.body = img_make(32, 32, frames_of(32, 32, 8, 40, false), 7);
    p.eyes = img_make(32, 32, frames_of(32, 32, 8, 50, false), 7);
    p.particle = img_make(64, 64, frames_of(64, 64, 4, 60, false), -1);
    img_center_handle(p.particle);
    return p;
}

bool open_display() {
    static bool opened = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        return gfx_open(640, 480, 0, 60, 0) != nullptr;
    }();
    return opened;
}

// --- through our layer --------------------------------------------------------------------------------

void draw_ours(const Scene& s, const Pictures& p) {
    gfx_set_blend(2);
    img_tile(p.background, 0, 0, 0);
    gfx_set_blend(3);
    for (const auto* layer : {&s.layer0, &s.layer1})
        for (int i = 0; i < 80; ++i) img_draw(p.tiles, (i % 10) * 64, (i / 10) * 64, (*layer)[i]);
    for (const auto& c : s.creatures) {
        gfx_set_color(0, 0, 0);
        gfx_set_alpha(0.5);
        img_draw(p.shadow, c.x + 4, c.y + 6, 0);
        gfx_set_color(c.r, c.g, c.b);
        gfx_set_alpha(1.0);
        img_draw(p.body, c.x, c.y, c.frame);
        gfx_set_color(255, 255, 255);
        img_draw(p.eyes, c.x, c.y, c.frame);
    }
    for (const auto& q : s.particles) {
        gfx_set_rotation(q.angle);
        gfx_set_scale(q.scale, q.scale);
        gfx_set_alpha(q.alpha);
        img_draw(p.particle, q.x, q.y, q.frame);
    }
    gfx_set_rotation(0);
    gfx_set_scale(1, 1);
    gfx_set_alpha(1);
    for (int i = 0; i < text_lines; ++i) font_draw_text(text_line, 8, 4 + i * 23);
}

void BM_OurLayer(benchmark::State& state) {
    if (!open_display()) {
        state.SkipWithError("no display");
        return;
    }
    font_select(nullptr);
    Scene s = make_scene();
    Pictures p = make_pictures();
    for (auto _ : state) {
        draw_ours(s, p);
        SDL_RenderFlush(gfx_renderer());   // the software renderer draws queued commands here
    }
}

// --- with raw SDL calls ---------------------------------------------------------------------------------

SDL_Texture* raw_texture(const std::vector<uint32_t>& px, int w, int h, bool linear) {
    SDL_Texture* t = SDL_CreateTexture(gfx_renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

std::vector<SDL_Texture*> raw_textures(const std::vector<std::vector<uint32_t>>& frames, int w, int h) {
    std::vector<SDL_Texture*> t;
    for (const auto& f : frames) t.push_back(raw_texture(f, w, h, true));
    return t;
}

struct RawPictures {
    SDL_Texture* background;
    std::vector<SDL_Texture*> tiles, body, eyes, particle;
    SDL_Texture* shadow;
    SDL_Texture* glyphs;   // glyph cells of the built-in font's size
};

void BM_RawSdl(benchmark::State& state) {
    if (!open_display()) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Renderer* r = gfx_renderer();
    Scene s = make_scene();
    RawPictures p;
    p.background = raw_texture(frames_of(640, 480, 1, 10, true)[0], 640, 480, true);
    SDL_SetTextureBlendMode(p.background, SDL_BLENDMODE_NONE);
    p.tiles = raw_textures(frames_of(64, 64, 16, 20, false), 64, 64);
    p.shadow = raw_texture(frames_of(32, 32, 1, 30, false)[0], 32, 32, true);
    SDL_SetTextureColorMod(p.shadow, 0, 0, 0);
    SDL_SetTextureAlphaMod(p.shadow, 128);
    p.body = raw_textures(frames_of(32, 32, 8, 40, false), 32, 32);
    p.eyes = raw_textures(frames_of(32, 32, 8, 50, false), 32, 32);
    p.particle = raw_textures(frames_of(64, 64, 4, 60, false), 64, 64);
    p.glyphs = raw_texture(frames_of(512, 64, 1, 70, false)[0], 512, 64, true);
    const int glyph_w = 10, glyph_h = 22, advance = 12;

    for (auto _ : state) {
        SDL_RenderCopy(r, p.background, nullptr, nullptr);
        SDL_Rect tile{0, 0, 64, 64};
        for (const auto* layer : {&s.layer0, &s.layer1})
            for (int i = 0; i < 80; ++i) {
                tile.x = (i % 10) * 64;
                tile.y = (i / 10) * 64;
                SDL_RenderCopy(r, p.tiles[(*layer)[i]], nullptr, &tile);
            }
        for (const auto& c : s.creatures) {
            SDL_Rect shadow{c.x + 4, c.y + 6, 32, 32}, body{c.x, c.y, 32, 32};
            SDL_RenderCopy(r, p.shadow, nullptr, &shadow);
            SDL_SetTextureColorMod(p.body[c.frame], (Uint8)c.r, (Uint8)c.g, (Uint8)c.b);
            SDL_RenderCopy(r, p.body[c.frame], nullptr, &body);
            SDL_RenderCopy(r, p.eyes[c.frame], nullptr, &body);
        }
        for (const auto& q : s.particles) {
            SDL_Texture* t = p.particle[q.frame];
            SDL_SetTextureAlphaMod(t, (Uint8)std::lround(q.alpha * 255));
            float size = (float)(64 * q.scale);
            SDL_FRect dst{(float)(q.x - 32 * q.scale), (float)(q.y - 32 * q.scale), size, size};
            SDL_RenderCopyExF(r, t, nullptr, &dst, q.angle, nullptr, SDL_FLIP_NONE);
        }
        for (int i = 0; i < text_lines; ++i) {
            int pen = 8;
            for (size_t k = 0; k < text_line.size(); ++k, pen += advance) {
                if (text_line[k] == ' ') continue;
                SDL_Rect src{(int)(k % 40) * 12, 0, glyph_w, glyph_h}, dst{pen, 4 + i * 23, glyph_w, glyph_h};
                SDL_RenderCopy(r, p.glyphs, &src, &dst);
            }
        }
        SDL_RenderFlush(r);
    }
    for (auto* t : {p.background, p.shadow, p.glyphs}) SDL_DestroyTexture(t);
    for (auto* v : {&p.tiles, &p.body, &p.eyes, &p.particle})
        for (auto* t : *v) SDL_DestroyTexture(t);
}

BENCHMARK(BM_OurLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the usual table, then the two times per frame and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms_per_frame;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // With repetitions, the best one: the least disturbed by the rest of the machine.
                auto [it, fresh] = ms_per_frame.emplace(run.run_name.function_name, run.GetAdjustedRealTime());
                if (!fresh) it->second = std::min(it->second, run.GetAdjustedRealTime());
            }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.ms_per_frame.find("BM_OurLayer"), raw = reporter.ms_per_frame.find("BM_RawSdl");
    if (ours != reporter.ms_per_frame.end() && raw != reporter.ms_per_frame.end() && raw->second > 0)
        std::printf("play frame: ours %.3f ms, raw SDL %.3f ms, ratio %.3f\n", ours->second, raw->second,
                    ours->second / raw->second);
    benchmark::Shutdown();
    gfx_close();
    return 0;
}
