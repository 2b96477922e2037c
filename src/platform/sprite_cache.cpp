// Ready-drawn sprites: turned and scaled pictures sampled once per step and then copied. A frame of
// play on the busiest levels turns some 500 particles; sampling each one pixel by pixel was most of
// the frame, a copy of the same pixels a fraction of it.
#include "platform/sprite_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/gfx.h"
#include "platform/soft_rotate.h"

namespace {

// One step of everything that decides the sampled pixels.
struct Key {
    uint64_t image;
    int32_t frame;
    int16_t src_x, src_y, src_w, src_h;
    int32_t handle_x, handle_y;   // in 1/64 pixel
    int16_t scale_x, scale_y;     // 32 * log2 |scale|, the sign in the low bit of `flags`
    uint16_t angle;               // 1/256 turns
    uint8_t flags;                // mirror x, mirror y, linear, texel kind << 3
    bool operator==(const Key& o) const {
        return image == o.image && frame == o.frame && src_x == o.src_x && src_y == o.src_y && src_w == o.src_w &&
               src_h == o.src_h && handle_x == o.handle_x && handle_y == o.handle_y && scale_x == o.scale_x &&
               scale_y == o.scale_y && angle == o.angle && flags == o.flags;
    }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = k.image * 0x9E3779B97F4A7C15ull;
        auto mix = [&h](uint64_t v) { h = (h ^ v) * 0xBF58476D1CE4E5B9ull; h ^= h >> 31; };
        mix((uint64_t)(uint32_t)k.frame << 32 | (uint16_t)k.src_x << 16 | (uint16_t)k.src_y);
        mix((uint64_t)(uint16_t)k.src_w << 48 | (uint64_t)(uint16_t)k.src_h << 32 | (uint32_t)k.handle_x);
        mix((uint64_t)(uint32_t)k.handle_y << 32 | (uint64_t)(uint16_t)k.scale_x << 16 | (uint16_t)k.scale_y);
        mix((uint64_t)k.angle << 8 | k.flags);
        return (size_t)h;
    }
};

struct Entry {
    Key key;
    bool used = false;   // copied at least once, or made ahead
    int left = 0, top = 0, w = 0, h = 0;   // where the pixels lie from the handle point's pixel
    std::vector<uint32_t> px;
};

// A picture whose turned steps are made ahead, between frames.
struct Prepared {
    std::weak_ptr<TImage> image;
    int frame;
    double scale_x, scale_y;
    int step;   // the next angle step to look at
};

struct Cache {
    bool enabled = true;
    std::unordered_set<Key, KeyHash> seen;   // asked for once, no entry made
    std::vector<Prepared> prepared;
    size_t prepare_next = 0;
    std::list<Entry> entries;   // most recently drawn first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
    int fills_left = sprite_cache_fills_per_frame;
    size_t unused_bytes = 0;   // of the entries never copied yet
    SpriteCacheStats stats;
};
// Never destroyed: pictures held by globals may let go of their entries after the end of main.
Cache& cache = *new Cache;

size_t entry_bytes(const Entry& e) { return e.px.size() * 4 + sizeof(Entry) + 64; }

void drop(std::list<Entry>::iterator it) {
    cache.stats.bytes -= entry_bytes(*it);
    if (!it->used) cache.unused_bytes -= entry_bytes(*it);
    cache.index.erase(it->key);
    cache.entries.erase(it);
    cache.stats.entries = cache.entries.size();
}

constexpr int angle_steps = 256;
// 32 steps per doubling: a step changes a 64-pixel sprite by about one pixel.
constexpr double scale_steps = 32.0;

bool quantise_scale(double s, int16_t& step, double& value) {
    double a = std::fabs(s);
    if (!(a > 1.0 / 256 && a < 256)) return false;
    step = (int16_t)std::lround(std::log2(a) * scale_steps);
    value = std::exp2(step / scale_steps) * (s < 0 ? -1.0 : 1.0);
    return true;
}

// What a draw asks for, in steps.
struct Request {
    Key key{};
    double scale_x = 1, scale_y = 1, degrees = 0, hx = 0, hy = 0;   // the stepped values sampled with
};

bool make_request(uint64_t image_id, int frame, int image_w, int image_h, bool linear, const SDL_Rect& src,
                  TexKind kind, double hx, double hy, double scale_x, double scale_y, double degrees, Request& r) {
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > image_w || src.y + src.h > image_h ||
        image_w > 32767 || image_h > 32767)
        return false;
    if (!(std::fabs(hx) < 1e6 && std::fabs(hy) < 1e6)) return false;
    Key& key = r.key;
    if (!quantise_scale(scale_x, key.scale_x, r.scale_x) || !quantise_scale(scale_y, key.scale_y, r.scale_y))
        return false;
    double turns = degrees / 360.0;
    if (!std::isfinite(turns)) return false;
    long long step = std::llround((turns - std::floor(turns)) * angle_steps) % angle_steps;
    key.angle = (uint16_t)step;
    r.degrees = step * (360.0 / angle_steps);
    key.image = image_id;
    key.frame = frame;
    key.src_x = (int16_t)src.x;
    key.src_y = (int16_t)src.y;
    key.src_w = (int16_t)src.w;
    key.src_h = (int16_t)src.h;
    key.handle_x = (int32_t)std::lround(hx * 64);
    key.handle_y = (int32_t)std::lround(hy * 64);
    r.hx = key.handle_x / 64.0;
    r.hy = key.handle_y / 64.0;
    key.flags = (uint8_t)((scale_x < 0 ? 1 : 0) | (scale_y < 0 ? 2 : 0) | (linear ? 4 : 0) | (int)kind << 3);
    return true;
}

// Cuts away the rows and columns at the edges where every pixel has alpha 0: in every blend such a
// pixel leaves the screen as it was (the multiply blend's texels have no colour there either), and
// a soft particle fills only the middle of its turned square.
void trim(Entry& e) {
    int x0 = e.w, x1 = -1, y0 = e.h, y1 = -1;
    for (int y = 0; y < e.h; ++y) {
        const uint32_t* row = e.px.data() + (size_t)y * e.w;
        int first = 0;
        while (first < e.w && (row[first] >> 24) == 0) ++first;
        if (first == e.w) continue;
        int last = e.w - 1;
        while ((row[last] >> 24) == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) {   // nothing visible at all
        e.w = e.h = 0;
        e.px.clear();
        e.px.shrink_to_fit();
        return;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w == e.w && h == e.h) return;
    std::vector<uint32_t> kept((size_t)w * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&kept[(size_t)y * w], &e.px[(size_t)(y0 + y) * e.w + x0], (size_t)w * 4);
    e.px = std::move(kept);
    e.left += x0;
    e.top += y0;
    e.w = w;
    e.h = h;
}

// Samples the entry a request names and puts it first; the end of the list of entries when the
// picture would be too large.
std::list<Entry>::iterator fill(const Request& r, const uint32_t* px, int image_w) {
    const Key& key = r.key;
    SDL_Rect src{key.src_x, key.src_y, key.src_w, key.src_h};
    // The handle point sits on a pixel corner of the entry; a draw lands it on the nearest one.
    int left, top, right, bottom;
    if (!soft_turned_bounds(src, 0, 0, r.hx, r.hy, r.scale_x, r.scale_y, r.degrees, left, top, right, bottom))
        return cache.entries.end();
    const long long pixels = (long long)(right - left) * (bottom - top);
    if (pixels <= 0 || pixels > sprite_cache_max_pixels) return cache.entries.end();
    Entry e;
    e.key = key;
    e.left = left;
    e.top = top;
    e.w = right - left;
    e.h = bottom - top;
    e.px.resize((size_t)pixels);
    BlendSetup untinted;
    untinted.kind = (TexKind)(key.flags >> 3);
    soft_sample_turned(px, image_w, (key.flags & 4) != 0, src, untinted, false, 0, 0, r.hx, r.hy, r.scale_x,
                       r.scale_y, r.degrees, left, top, e.w, e.h, e.px.data(), e.w * 4);
    trim(e);
    const size_t bytes = entry_bytes(e);
    while (!cache.entries.empty() && cache.stats.bytes + bytes > sprite_cache_max_bytes) {
        drop(std::prev(cache.entries.end()));
        ++cache.stats.evictions;
    }
    cache.entries.push_front(std::move(e));
    cache.index.emplace(key, cache.entries.begin());
    cache.stats.bytes += bytes;
    cache.unused_bytes += bytes;
    // Entries not yet copied again stay within a few MB, the oldest going first: a picture that
    // grows as it turns (the celebration's sparks) may ask for a step twice and never again.
    for (auto it = cache.entries.end(); cache.unused_bytes > sprite_cache_max_unused_bytes && it != cache.entries.begin();) {
        --it;
        if (it->used || it == cache.entries.begin()) continue;
        auto older = std::next(it);
        drop(it);
        ++cache.stats.evictions;
        it = older;
    }
    cache.stats.peak_bytes = std::max(cache.stats.peak_bytes, cache.stats.bytes);
    cache.stats.entries = cache.entries.size();
    ++cache.stats.fills;
    return cache.entries.begin();
}

// A draw that meets no entry makes one only when its step was asked for before: a particle that
// grows as it turns asks for each of its steps once, and making those would only push out the
// entries that are drawn again and again.
bool seen_before(const Key& key) {
    if (cache.seen.erase(key)) return true;
    if (cache.seen.size() >= 8192) cache.seen.clear();
    cache.seen.insert(key);
    return false;
}

}  // namespace

bool sprite_cache_draw(uint64_t image_id, int frame, const std::vector<uint32_t>& px, int image_w, int image_h,
                       bool linear, const SDL_Rect& src, const BlendSetup& s, double x, double y, double hx,
                       double hy, double scale_x, double scale_y, double degrees) {
    if (!cache.enabled || s.mode == SDL_BLENDMODE_NONE || !soft_renderer_in_use()) return false;
    if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return false;
    Request r;
    if (!make_request(image_id, frame, image_w, image_h, linear, src, s.kind, hx, hy, scale_x, scale_y, degrees, r))
        return false;
    auto found = cache.index.find(r.key);
    std::list<Entry>::iterator it;
    if (found != cache.index.end()) {
        it = found->second;
        cache.entries.splice(cache.entries.begin(), cache.entries, it);
        if (!it->used) {
            it->used = true;
            cache.unused_bytes -= entry_bytes(*it);
        }
        ++cache.stats.hits;
    } else {
        if (cache.fills_left <= 0 || !seen_before(r.key)) {
            ++cache.stats.direct;
            return false;
        }
        it = fill(r, px.data(), image_w);
        if (it == cache.entries.end()) return false;
        --cache.fills_left;
    }
    const Entry& e = *it;
    const int ax = (int)std::floor(x + 0.5), ay = (int)std::floor(y + 0.5);
    soft_copy_pixels(e.px.data(), e.w, e.h, e.w, ax + e.left, ay + e.top, s);
    return true;
}

void sprite_cache_prepare(const TImageRef& image, int frame, double scale_x, double scale_y) {
    if (!cache.enabled || !image || frame < 0 || frame >= (int)image->frames.size()) return;
    cache.prepared.push_back({image, frame, scale_x, scale_y, 0});
}

void sprite_cache_forget(uint64_t image_id) {
    if (cache.entries.empty()) return;
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        auto next = std::next(it);
        if (it->key.image == image_id) drop(it);
        it = next;
    }
}

void sprite_cache_forget_frame(uint64_t image_id, int frame) {
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        auto next = std::next(it);
        if (it->key.image == image_id && it->key.frame == frame) drop(it);
        it = next;
    }
}

void sprite_cache_end_frame() {
    cache.fills_left = sprite_cache_fills_per_frame;
    if (!cache.enabled || cache.prepared.empty() || !soft_renderer_in_use()) return;
    // Between frames, a few of the prepared pictures' steps that have no entry (yet, or again).
    int budget = sprite_cache_prepares_per_frame, looked = 0;
    while (budget > 0 && looked < 4 * angle_steps && !cache.prepared.empty()) {
        Prepared& p = cache.prepared[cache.prepare_next % cache.prepared.size()];
        auto image = p.image.lock();
        if (!image) {
            cache.prepared.erase(cache.prepared.begin() + (long)(cache.prepare_next % cache.prepared.size()));
            continue;
        }
        Request r;
        const double degrees = p.step * (360.0 / angle_steps);
        SDL_Rect src{0, 0, image->width, image->height};
        bool linear = (image->flags & 2) != 0;
        if (make_request(image->id, p.frame, image->width, image->height, linear, src, TexKind::normal,
                         image->width / 2.0, image->height / 2.0, p.scale_x, p.scale_y, degrees, r) &&
            !cache.index.count(r.key)) {
            // Least recently drawn: a step made ahead must not push out one in use.
            auto it = fill(r, image->frames[p.frame].data(), image->width);
            if (it != cache.entries.end()) {
                it->used = true;
                cache.unused_bytes -= entry_bytes(*it);
                cache.entries.splice(cache.entries.end(), cache.entries, it);
            }
            --budget;
        }
        ++looked;
        if (++p.step >= angle_steps) {
            p.step = 0;
            ++cache.prepare_next;
        }
    }
}

void sprite_cache_set_enabled(bool on) {
    cache.enabled = on;
    if (!on) sprite_cache_clear();
}

void sprite_cache_clear() {
    cache.seen.clear();
    cache.entries.clear();
    cache.index.clear();
    cache.stats.bytes = 0;
    cache.unused_bytes = 0;
    cache.stats.entries = 0;
}

SpriteCacheStats sprite_cache_stats() { return cache.stats; }
