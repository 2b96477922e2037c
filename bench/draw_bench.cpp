// One heavy play frame drawn into the back buffer under the dummy video driver: the 640 x 480
// background tiled, two map layers of 10 x 8 tiles of 64 pixels, 450 creatures (shadow, body and
// eyes, 32 x 32 frames, in the five creature colours with a half-dark shadow), 100 rotated and
// scaled 64 x 64 particles and 20 lines of text, flushed every frame. Drawn three ways on the same
// renderer and target: through our layer; with the naive raw SDL calls (a colour and alpha mod per
// draw, SDL_RenderCopyEx for the rotated ones); and with raw SDL doing the same work as our layer
// on the software renderer (copies of the textures with the colours applied, rotated particles
// sampled into a streaming texture). After the usual table the three run interleaved, a few
// frames each in turn, so that the load of the machine falls on all alike, and the medians per
// frame and their ratios are printed.
//
//   SDL_VIDEODRIVER=dummy ./bench/draw_bench
#include <algorithm>
#include <chrono>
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
#include "platform/sprite_cache.h"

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
    // The game's creatures come in five colours.
    const int colours[5][3] = {{255, 60, 60}, {60, 255, 60}, {60, 120, 255}, {255, 230, 40}, {230, 60, 255}};
    for (int i = 0; i < creature_count; ++i) {
        const int* c = colours[rnd.next(5)];
        s.creatures.push_back({rnd.next(620), rnd.next(460), rnd.next(8), c[0], c[1], c[2]});
    }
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

// Each channel times its factor / 255.
std::vector<uint32_t> tinted(std::vector<uint32_t> px, int r, int g, int b, int a) {
    for (auto& p : px) {
        uint32_t pa = (p >> 24) * a / 255, pr = ((p >> 16) & 255) * r / 255, pg = ((p >> 8) & 255) * g / 255,
                 pb = (p & 255) * b / 255;
        p = pa << 24 | pr << 16 | pg << 8 | pb;
    }
    return px;
}

struct RawPictures {
    SDL_Texture* background;
    std::vector<SDL_Texture*> tiles, body, eyes, particle;
    SDL_Texture* shadow;
    SDL_Texture* glyphs;   // glyph cells of the built-in font's size
    // Doing our layer's work: the shadow and the bodies with their colour in the pixels.
    SDL_Texture* dark_shadow;
    std::map<std::pair<int, uint32_t>, SDL_Texture*> tinted_body;   // (frame, 0xRRGGBB)

    explicit RawPictures(const Scene& s) {
        background = raw_texture(frames_of(640, 480, 1, 10, true)[0], 640, 480, true);
        SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
        tiles = raw_textures(frames_of(64, 64, 16, 20, false), 64, 64);
        auto shadow_px = frames_of(32, 32, 1, 30, false)[0];
        shadow = raw_texture(shadow_px, 32, 32, true);
        SDL_SetTextureColorMod(shadow, 0, 0, 0);
        SDL_SetTextureAlphaMod(shadow, 128);
        dark_shadow = raw_texture(tinted(shadow_px, 0, 0, 0, 128), 32, 32, true);
        auto body_px = frames_of(32, 32, 8, 40, false);
        body = raw_textures(body_px, 32, 32);
        for (const auto& c : s.creatures) {
            auto key = std::make_pair(c.frame, (uint32_t)(c.r << 16 | c.g << 8 | c.b));
            if (!tinted_body.count(key))
                tinted_body[key] = raw_texture(tinted(body_px[c.frame], c.r, c.g, c.b, 255), 32, 32, true);
        }
        eyes = raw_textures(frames_of(32, 32, 8, 50, false), 32, 32);
        particle = raw_textures(frames_of(64, 64, 4, 60, false), 64, 64);
        glyphs = raw_texture(frames_of(512, 64, 1, 70, false)[0], 512, 64, true);
    }
    ~RawPictures() {
        for (auto* t : {background, shadow, glyphs, dark_shadow}) SDL_DestroyTexture(t);
        for (auto* v : {&tiles, &body, &eyes, &particle})
            for (auto* t : *v) SDL_DestroyTexture(t);
        for (auto& [key, t] : tinted_body) SDL_DestroyTexture(t);
    }
};

// A rotated, scaled quad of the whole texture through SDL_RenderGeometry, the alpha in its vertices.
void geometry_quad(SDL_Renderer* r, SDL_Texture* t, const Particle& q) {
    double rad = q.angle * M_PI / 180.0, c = std::cos(rad) * 32 * q.scale, sn = std::sin(rad) * 32 * q.scale;
    SDL_Color col{255, 255, 255, (Uint8)std::lround(q.alpha * 255)};
    const float ux[4] = {-1, 1, 1, -1}, uy[4] = {-1, -1, 1, 1};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {(float)(q.x + c * ux[i] - sn * uy[i]), (float)(q.y + sn * ux[i] + c * uy[i])};
        v[i].color = col;
        v[i].tex_coord = {(ux[i] + 1) / 2, (uy[i] + 1) / 2};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, v, 4, idx, 6);
}

// naive: a colour or alpha mod per draw and SDL_RenderCopyEx; same_work: what our layer does.
void draw_raw(const Scene& s, RawPictures& p, bool same_work) {
    SDL_Renderer* r = gfx_renderer();
    const int glyph_w = 10, glyph_h = 22, advance = 12;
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
        if (same_work) {
            SDL_RenderCopy(r, p.dark_shadow, nullptr, &shadow);
            SDL_RenderCopy(r, p.tinted_body[{c.frame, (uint32_t)(c.r << 16 | c.g << 8 | c.b)}], nullptr, &body);
        } else {
            SDL_RenderCopy(r, p.shadow, nullptr, &shadow);
            SDL_SetTextureColorMod(p.body[c.frame], (Uint8)c.r, (Uint8)c.g, (Uint8)c.b);
            SDL_RenderCopy(r, p.body[c.frame], nullptr, &body);
        }
        SDL_RenderCopy(r, p.eyes[c.frame], nullptr, &body);
    }
    for (const auto& q : s.particles) {
        SDL_Texture* t = p.particle[q.frame];
        if (same_work) {
            SDL_SetTextureAlphaMod(t, 255);
            geometry_quad(r, t, q);
            continue;
        }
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
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    if (!open_display()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    font_select(nullptr);
    Scene s = make_scene();
    Pictures ours = make_pictures();
    {
        RawPictures raw(s);
        SDL_Renderer* r = gfx_renderer();
        // Each round: a few frames of each way in turn, each frame flushed; the first round only warms up.
        const char* names[4] = {"ours", "raw SDL, naive", "raw SDL, same work", "ours, no sprite cache"};
        std::vector<double> ms[4];
        constexpr int frames = 4;
        for (int round = 0; round <= rounds; ++round)
            for (int way = 0; way < 4; ++way) {
                sprite_cache_set_enabled(way != 3);
                auto t0 = std::chrono::steady_clock::now();
                for (int f = 0; f < frames; ++f) {
                    if (way == 0 || way == 3) draw_ours(s, ours);
                    else draw_raw(s, raw, way == 2);
                    SDL_RenderFlush(r);   // the software renderer draws the queued commands here
                    sprite_cache_end_frame();   // a new frame: its budget of new sprites, as a present gives
                }
                double per_frame =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
                if (round > 0) ms[way].push_back(per_frame);
            }
        double m[4];
        for (int way = 0; way < 4; ++way) {
            m[way] = median(ms[way]);
            std::printf("%-20s %8.3f ms per frame (median of %d rounds of %d frames)\n", names[way], m[way], rounds,
                        frames);
        }
        std::printf("heavy play frame: ours / raw SDL same work %.3f, ours / raw SDL naive %.3f, "
                    "ours / ours without the sprite cache %.3f\n",
                    m[0] / m[2], m[0] / m[1], m[0] / m[3]);
    }
    gfx_close();
    return 0;
}
