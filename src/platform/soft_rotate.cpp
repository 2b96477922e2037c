// Rotated draws on SDL's software renderer. SDL rotates a whole picture into up to three new
// surfaces per draw (a scaled copy, the rotated one and a mask), however little of it lands on
// the screen; the big title backdrop alone cost more than a frame. Here only the part of the
// screen the turned picture covers is sampled, into one streaming texture kept for the display,
// which is then copied with the draw's blend, colour and alpha as SDL would copy its own result.
// GPU renderers never come here: they draw rotated quads themselves.
#include "platform/soft_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx.h"

namespace {

// Scratch textures taken in turn: a texture still waiting in the renderer's queue makes SDL draw
// the queue before it may be written again, so with one texture every rotated draw would force it.
// Small draws (particles) take turns among many small textures; the few large ones (a backdrop)
// share one, so that memory stays at one screen's worth.
constexpr int small_count = 32;
constexpr int small_side = 128;

struct ScratchTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

struct Scratch {
    int generation = -1;
    bool software = false;
    ScratchTexture small[small_count];
    ScratchTexture large;
    int next = 0;
};
Scratch scratch;

// A scratch texture of at least w x h for the open display (they go with its renderer).
SDL_Texture* scratch_texture(SDL_Renderer* r, int w, int h) {
    bool small = w <= small_side && h <= small_side;
    ScratchTexture& st = small ? scratch.small[scratch.next] : scratch.large;
    if (small) scratch.next = (scratch.next + 1) % small_count;
    if (st.texture && st.w >= w && st.h >= h) return st.texture;
    if (st.texture) SDL_DestroyTexture(st.texture);
    st.w = small ? small_side : std::max(w, st.w);
    st.h = small ? small_side : std::max(h, st.h);
    st.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, st.w, st.h);
    if (!st.texture) st.w = st.h = 0;
    return st.texture;
}

// A texel of the kind the blend draws from (see img_texture).
inline uint32_t texel(uint32_t p, TexKind kind) {
    if (kind == TexKind::hard_alpha) return (p >> 24) >= 128 ? (p | 0xFF000000u) : (p & 0xFFFFFFu);
    if (kind == TexKind::premultiplied) {
        uint32_t a = p >> 24;
        uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255, b = (p & 255) * a / 255;
        return a << 24 | r << 16 | g << 8 | b;
    }
    return p;
}

// Two channels at once (0x00FF00FF lanes), weights in 1/256.
inline uint32_t lerp2(uint32_t a, uint32_t b, uint32_t f) {
    return ((a * (256 - f) + b * f) >> 8) & 0x00FF00FFu;
}
inline uint32_t lerp_pixel(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
    uint32_t rb = lerp2(lerp2(p00 & 0x00FF00FFu, p10 & 0x00FF00FFu, fx), lerp2(p01 & 0x00FF00FFu, p11 & 0x00FF00FFu, fx), fy);
    uint32_t ag = lerp2(lerp2((p00 >> 8) & 0x00FF00FFu, (p10 >> 8) & 0x00FF00FFu, fx),
                        lerp2((p01 >> 8) & 0x00FF00FFu, (p11 >> 8) & 0x00FF00FFu, fx), fy);
    return rb | ag << 8;
}

// The columns [from, to) of a row where start + k * step stays within [0, limit).
void inside_span(double start, double step, double limit, int count, int& from, int& to) {
    // A quarter turn leaves a step of about 1e-17 rather than 0: as good as none.
    if (std::fabs(step) < 1e-9) {
        if (!(start >= 0.0 && start < limit)) to = from;
        return;
    }
    double k0 = (0.0 - start) / step, k1 = (limit - start) / step;
    if (k0 > k1) std::swap(k0, k1);
    k0 = std::clamp(k0, -1.0, count + 1.0);
    k1 = std::clamp(k1, -1.0, count + 1.0);
    from = std::max(from, (int)std::ceil(k0 - 1e-9));
    to = std::min(to, (int)std::ceil(k1));
}

struct Span {
    uint32_t* out;
    int from, to;
    int64_t u, du, v, dv, umax, vmax;   // 16.16 texel coordinates and their steps
    int w, h, image_w;
    const uint32_t* base;
    const BlendSetup& s;
};

inline uint32_t tint_of(uint32_t p, const BlendSetup& s) {
    uint32_t pa = (p >> 24) * s.a / 255, pr = ((p >> 16) & 255) * s.r / 255, pg = ((p >> 8) & 255) * s.g / 255,
             pb = (p & 255) * s.b / 255;
    return pa << 24 | pr << 16 | pg << 8 | pb;
}

// One row's covered columns, the sampling and the texel kind fixed, so the loop has no branch
// but the clamps.
template <bool Linear, bool Plain, bool Tint> void sample_row(Span sp) {
    constexpr int64_t one = 65536;
    int64_t u = sp.u, v = sp.v;
    for (int col = sp.from; col < sp.to; ++col, u += sp.du, v += sp.dv) {
        int64_t cu = std::clamp<int64_t>(u, 0, sp.umax), cv = std::clamp<int64_t>(v, 0, sp.vmax);
        uint32_t p;
        if constexpr (!Linear) {
            p = sp.base[(size_t)(cv >> 16) * sp.image_w + (size_t)(cu >> 16)];
            if constexpr (!Plain) p = texel(p, sp.s.kind);
        } else {
            int64_t su = std::max<int64_t>(0, cu - one / 2), sv = std::max<int64_t>(0, cv - one / 2);
            int iu = (int)(su >> 16), iv = (int)(sv >> 16);
            int iu1 = std::min(iu + 1, sp.w - 1), iv1 = std::min(iv + 1, sp.h - 1);
            uint32_t fx = (uint32_t)((su >> 8) & 255), fy = (uint32_t)((sv >> 8) & 255);
            const uint32_t* r0 = sp.base + (size_t)iv * sp.image_w;
            const uint32_t* r1 = sp.base + (size_t)iv1 * sp.image_w;
            if constexpr (Plain)
                p = lerp_pixel(r0[iu], r0[iu1], r1[iu], r1[iu1], fx, fy);
            else
                p = lerp_pixel(texel(r0[iu], sp.s.kind), texel(r0[iu1], sp.s.kind), texel(r1[iu], sp.s.kind),
                               texel(r1[iu1], sp.s.kind), fx, fy);
        }
        if constexpr (Tint) p = tint_of(p, sp.s);
        sp.out[col] = p;
    }
}

}  // namespace

uint32_t tint_pixel(uint32_t p, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Each channel times its factor / 255, as SDL's tinted copy computes it.
    BlendSetup s;
    s.r = r, s.g = g, s.b = b, s.a = a;
    return tint_of(p, s);
}

bool soft_renderer_in_use() {
    SDL_Renderer* r = gfx_renderer();
    if (!r) return false;
    if (scratch.generation != gfx_generation()) {
        // The old scratch texture went with the old renderer.
        scratch = Scratch{};
        scratch.generation = gfx_generation();
        SDL_RendererInfo info;
        scratch.software = SDL_GetRendererInfo(r, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    }
    return scratch.software;
}

bool soft_turned_bounds(const SDL_Rect& src, double x, double y, double hx, double hy, double scale_x,
                        double scale_y, double degrees, int& left, int& top, int& right, int& bottom) {
    const double rad = degrees * M_PI / 180.0;
    const double c = std::cos(rad), sn = std::sin(rad);
    // Where the rectangle's corners land: (x, y) + R * S * (q - h).
    double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
    for (int corner = 0; corner < 4; ++corner) {
        double qx = (corner & 1 ? src.w : 0) - hx, qy = (corner & 2 ? src.h : 0) - hy;
        double ux = qx * scale_x, uy = qy * scale_y;
        double px_ = x + c * ux - sn * uy, py_ = y + sn * ux + c * uy;
        min_x = std::min(min_x, px_);
        max_x = std::max(max_x, px_);
        min_y = std::min(min_y, py_);
        max_y = std::max(max_y, py_);
    }
    // Far outside any screen (or not a number): nothing to draw.
    if (!(min_x > -1e6 && max_x < 1e6 && min_y > -1e6 && max_y < 1e6)) return false;
    left = (int)std::floor(min_x);
    top = (int)std::floor(min_y);
    right = (int)std::ceil(max_x);
    bottom = (int)std::ceil(max_y);
    return true;
}

void soft_sample_turned(const uint32_t* frame_px, int image_w, bool linear, const SDL_Rect& src,
                        const BlendSetup& s, bool tint, double x, double y, double hx, double hy, double scale_x,
                        double scale_y, double degrees, int left, int top, int bw, int bh, uint32_t* out,
                        int pitch) {
    const double rad = degrees * M_PI / 180.0;
    const double c = std::cos(rad), sn = std::sin(rad);
    // Screen to texel space: q = S^-1 R^-1 (p - (x, y)) + h, stepped along each row.
    const double ux_dx = c / scale_x, ux_dy = sn / scale_x;
    const double vy_dx = -sn / scale_y, vy_dy = c / scale_y;
    const int w = src.w, h = src.h;
    const uint32_t* base = frame_px + (size_t)src.y * image_w + src.x;
    const bool plain = s.kind == TexKind::normal;
    for (int row = 0; row < bh; ++row) {
        uint32_t* line = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + (size_t)row * pitch);
        double dx = left + 0.5 - x, dy = top + row + 0.5 - y;
        double u0 = ux_dx * dx + ux_dy * dy + hx, v0 = vy_dx * dx + vy_dy * dy + hy;
        int from = 0, to = bw;
        inside_span(u0, ux_dx, w, bw, from, to);
        inside_span(v0, vy_dx, h, bw, from, to);
        from = std::clamp(from, 0, bw);
        to = std::clamp(to, from, bw);
        std::memset(line, 0, (size_t)from * 4);
        if (to < bw) std::memset(line + to, 0, (size_t)(bw - to) * 4);
        // 16.16 fixed point from here; the ends are clamped, so rounding never steps outside.
        const int64_t one = 65536;
        int64_t u = (int64_t)std::llround((u0 + from * ux_dx) * one), du = (int64_t)std::llround(ux_dx * one);
        int64_t v = (int64_t)std::llround((v0 + from * vy_dx) * one), dv = (int64_t)std::llround(vy_dx * one);
        const int64_t umax = (int64_t)w * one - 1, vmax = (int64_t)h * one - 1;
        Span span{line, from, to, u, du, v, dv, umax, vmax, w, h, image_w, base, s};
        if (linear) {
            if (plain) tint ? sample_row<true, true, true>(span) : sample_row<true, true, false>(span);
            else tint ? sample_row<true, false, true>(span) : sample_row<true, false, false>(span);
        } else {
            if (plain) tint ? sample_row<false, true, true>(span) : sample_row<false, true, false>(span);
            else tint ? sample_row<false, false, true>(span) : sample_row<false, false, false>(span);
        }
    }
}

bool soft_tint_in_pixels(const BlendSetup& s) {
    return s.mode == SDL_BLENDMODE_BLEND && (s.r & s.g & s.b & s.a) != 255;
}

SDL_Texture* soft_scratch_texture(int w, int h) {
    if (!soft_renderer_in_use()) return nullptr;
    return scratch_texture(gfx_renderer(), w, h);
}

void soft_copy_scratch(SDL_Texture* t, const BlendSetup& s, bool tinted, int left, int top, int bw, int bh) {
    SDL_SetTextureBlendMode(t, s.mode);
    if (tinted) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        SDL_SetTextureColorMod(t, s.r, s.g, s.b);
        SDL_SetTextureAlphaMod(t, s.a);
    }
    SDL_Rect area{0, 0, bw, bh}, dst{left, top, bw, bh};
    SDL_RenderCopy(gfx_renderer(), t, &area, &dst);
}

void soft_copy_pixels(const uint32_t* px, int w, int h, int stride, int left, int top, const BlendSetup& s) {
    const int cl = std::max(0, left), ct = std::max(0, top);
    const int cr = std::min(gfx_width(), left + w), cb = std::min(gfx_height(), top + h);
    if (cr <= cl || cb <= ct) return;   // off the screen
    const int bw = cr - cl, bh = cb - ct;
    SDL_Texture* tex = soft_scratch_texture(bw, bh);
    if (!tex) return;
    SDL_Rect area{0, 0, bw, bh};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, &area, &pixels, &pitch) != 0) return;
    const bool tint = soft_tint_in_pixels(s);
    // The colour and alpha, channel by channel as tint_of computes them, from tables.
    uint32_t ta[256], tr[256], tg[256], tb[256];
    const bool colour = tint && (s.r & s.g & s.b) != 255;
    if (tint)
        for (uint32_t v = 0; v < 256; ++v) {
            ta[v] = (v * s.a / 255) << 24;
            tr[v] = (v * s.r / 255) << 16;
            tg[v] = (v * s.g / 255) << 8;
            tb[v] = v * s.b / 255;
        }
    for (int row = 0; row < bh; ++row) {
        const uint32_t* in = px + (size_t)(ct - top + row) * stride + (cl - left);
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + (size_t)row * pitch);
        if (!tint) {
            std::memcpy(out, in, (size_t)bw * 4);
        } else if (!colour) {
            for (int i = 0; i < bw; ++i) out[i] = (in[i] & 0xFFFFFFu) | ta[in[i] >> 24];
        } else {
            for (int i = 0; i < bw; ++i) {
                uint32_t p = in[i];
                out[i] = ta[p >> 24] | tr[(p >> 16) & 255] | tg[(p >> 8) & 255] | tb[p & 255];
            }
        }
    }
    SDL_UnlockTexture(tex);
    soft_copy_scratch(tex, s, tint, cl, ct, bw, bh);
}

bool soft_draw_rotated(const std::vector<uint32_t>& px, int image_w, int image_h, bool linear, const SDL_Rect& src,
                       const BlendSetup& s, double x, double y, double hx, double hy, double scale_x,
                       double scale_y, double degrees) {
    // Solid draws write every pixel of what they copy; SDL clips those to the turned picture.
    if (s.mode == SDL_BLENDMODE_NONE || !soft_renderer_in_use()) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > image_w || src.y + src.h > image_h) return false;
    int left, top, right, bottom;
    if (!soft_turned_bounds(src, x, y, hx, hy, scale_x, scale_y, degrees, left, top, right, bottom)) return true;
    left = std::max(0, left);
    top = std::max(0, top);
    right = std::min(gfx_width(), right);
    bottom = std::min(gfx_height(), bottom);
    if (right <= left || bottom <= top) return true;   // off the screen: nothing to draw
    const int bw = right - left, bh = bottom - top;
    SDL_Texture* t = scratch_texture(gfx_renderer(), bw, bh);
    if (!t) return false;
    SDL_Rect area{0, 0, bw, bh};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, &area, &pixels, &pitch) != 0) return false;
    // An alpha blend's colour and alpha go into the sampled pixels, so that SDL copies them with its
    // fast untinted blitter rather than its generic one.
    const bool tint_here = soft_tint_in_pixels(s);
    soft_sample_turned(px.data(), image_w, linear, src, s, tint_here, x, y, hx, hy, scale_x, scale_y, degrees,
                       left, top, bw, bh, static_cast<uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(t);
    soft_copy_scratch(t, s, tint_here, left, top, bw, bh);
    return true;
}
