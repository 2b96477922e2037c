#include "widgets/particles.h"

#include "platform/gfx.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "services/frame_clock.h"

TListRef<tparticle> particle_list = list_new<tparticle>();

namespace {

int particle_limit = 0;   // 0: no limit

// Takes the oldest particle out of particle_list (emitters stay).
void drop_oldest_particle() {
    for (auto link = particle_list->first_link(); link; link = link->next_link())
        if (link->value && link->value->is_particle == 1) {
            link->remove();
            return;
        }
}

}  // namespace

tparticle::tparticle() : born_ms(sys_time_ms()) {}

void tparticle::set_repeat(int n) { repeat = n; }

static void append_instance(const tparticle_ref& p) {
    p->link = list_append(*particle_list, p);
}

// Takes the instance out of particle_list. This may free the instance, so the caller must not
// touch it afterwards.
static void remove_instance(tparticle& p) {
    if (auto link = p.link.lock()) link->remove();
}

tparticle_ref spawn_emitter(const teffect_ref& effect, int x, int y, int count, int interval,
                            float dx, float dy) {
    auto e = std::make_shared<tparticle>();
    e->pos_x = static_cast<float>(x);
    e->pos_y = static_cast<float>(y);
    e->born_ms = 0;   // the clock is far beyond any interval, so the first update bursts
    e->burst_ms = interval;
    e->effect_template = effect;
    e->is_particle = 0;
    e->burst_count = count;
    e->dir_x = dx;
    e->dir_y = dy;
    e->active = 1;
    if (dx != 0.0f || dy != 0.0f) e->directional = 1;
    append_instance(e);
    return e;
}

tparticle_ref emit_particle(const teffect_ref& effect, int x, int y, float dx, float dy) {
    auto p = std::make_shared<tparticle>();
    const teffect& t = *effect;
    p->is_particle = 1;
    p->effect_template = effect;
    p->pos_x = static_cast<float>(x);
    p->pos_y = static_cast<float>(y);

    p->alpha = t.alpha;
    p->alpha_step = t.alpha_step;
    p->rotation = t.rotation;
    p->spin = t.spin;
    p->spin_jitter = t.spin_jitter;
    p->scale_x = t.scale_x;
    p->scale_y = t.scale_y;
    p->scale_step_x = t.scale_step_x;
    p->scale_step_y = t.scale_step_y;
    p->image = t.image;
    p->first_frame = t.first_frame;
    p->last_frame = t.last_frame;
    p->play_once = t.play_once;
    p->colour = t.colour;
    p->accel_x = t.accel_x;
    p->accel_y = t.accel_y;
    p->velocity_x = t.velocity_x;
    p->velocity_y = t.velocity_y;
    p->lifetime_ms = t.lifetime_ms;

    // Area and jitter are whole pixels; the one jitter is drawn separately for each axis.
    int jitter = rt_float_to_int(t.area_jitter);
    int area_x = math_random_int(rt_float_to_int(t.area_x_min), rt_float_to_int(t.area_x_max));
    int jitter_x = math_random_int(-jitter, jitter);
    p->pos_x = static_cast<float>(x + area_x + jitter_x);
    int area_y = math_random_int(rt_float_to_int(t.area_y_min), rt_float_to_int(t.area_y_max));
    int jitter_y = math_random_int(-jitter, jitter);
    p->pos_y = static_cast<float>(y + area_y + jitter_y);

    // An animation starts anywhere after its first frame, never on the first frame itself.
    if (t.first_frame == t.last_frame)
        p->frame = t.frame;
    else
        p->frame = t.first_frame + math_random_int(t.last_frame - t.first_frame, 1);

    int now = sys_time_ms();
    p->frame_ms = t.frame_ms + math_random_int(-10, 10);
    p->frame_time = now;

    if (t.random_colour == 1) {
        for (int& c : p->colour) c = math_random_int(255, 1);
    }
    p->born_ms = now;

    float j = p->spin_jitter;
    if (j != 0.0f) p->spin += static_cast<float>(math_random_real(-j, j));

    if (t.random_direction == 1) {
        double v = t.velocity_jitter;
        double vx = math_random_real(-1.0, 1.0);
        vx += math_random_real(-v, v);
        p->velocity_x = static_cast<float>(vx);
        double vy = math_random_real(-1.0, 1.0);
        vy += math_random_real(-v, v);
        p->velocity_y = static_cast<float>(vy);
    }

    if (dx != 0.0f || dy != 0.0f) {
        p->directional = 1;
        p->velocity_x = dx;
        p->velocity_y = dy;
    }

    if (particle_limit > 0 && list_count(*particle_list) >= particle_limit) drop_oldest_particle();
    append_instance(p);
    return p;
}

void tparticle::update_particle(int ox, int oy) {
    if (is_particle == 0) {
        if (active != 1) return;
        long long now = sys_time_ms();
        if (now > static_cast<long long>(born_ms) + burst_ms) {
            int x = rt_float_to_int(pos_x);
            int y = rt_float_to_int(pos_y);
            // An emitter whose template is gone (released at quit, or never made) bursts empty.
            if (effect_template)
                for (int i = 0; i < burst_count; ++i) emit_particle(effect_template, x, y, dir_x, dir_y);
            born_ms = sys_time_ms();
            if (repeat <= 0) remove_instance(*this);
        }
        return;
    }

    gfx_set_color(colour[0], colour[1], colour[2]);
    gfx_set_alpha(alpha);
    gfx_set_rotation(rotation);
    gfx_set_scale(scale_x, scale_y);

    float screen_x = pos_x + static_cast<float>(ox);
    float screen_y = pos_y + static_cast<float>(oy);
    if (!image || frame == -1) {
        gfx_fill_rect(screen_x, screen_y, 2, 2);
    } else {
        img_center_handle(image);
        long long now = sys_time_ms();
        if (last_frame > first_frame && now > static_cast<long long>(frame_time) + frame_ms) {
            ++frame;
            if (frame > last_frame) {
                if (play_once == 1) {
                    dead = 2;
                    frame = last_frame;
                } else {
                    frame = first_frame;
                }
            }
            frame_time = sys_time_ms();
        }
        if (frame > -1) img_draw(image, screen_x, screen_y, frame);
    }

    // Fades, spins, scale changes and gravity count drawn frames; only movement follows the clock.
    push_x += accel_x;
    push_y += accel_y;
    alpha += alpha_step;
    rotation += spin;
    scale_x += scale_step_x;
    scale_y += scale_step_y;
    pos_x += velocity_x * frame_step;
    pos_y += velocity_y * frame_step;
    pos_x += push_x * frame_step;
    pos_y += push_y * frame_step;

    // 64 pixels of margin on every side of the screen, measured on screen.
    float sx = pos_x + static_cast<float>(ox);
    float sy = pos_y + static_cast<float>(oy);
    if (sx > gfx_width() + 64 || sx < -64 || sy < -64 || sy > gfx_height() + 64 || alpha < 0.0f) dead = 1;

    if (dead != 0) remove_instance(*this);
}

void update_particles(int ox, int oy) {
    int blend = gfx_get_blend();
    double rotation = gfx_get_rotation();
    double scale_x = 0.0, scale_y = 0.0;
    gfx_get_scale(scale_x, scale_y);
    int r = 0, g = 0, b = 0;
    gfx_get_color(r, g, b);
    double alpha = gfx_get_alpha();

    gfx_set_blend(3);
    // The cursor takes the next link before it hands out an instance, so an instance that removes
    // itself does not disturb the walk, and a burst appended behind the current entry is updated in
    // this same walk unless the emitter was the last entry when the walk reached it.
    for (TListCursor<tparticle> cur(*particle_list); auto p = cur.next();) p->update_particle(ox, oy);

    gfx_set_blend(blend);
    gfx_set_color(r, g, b);
    gfx_set_alpha(alpha);
    gfx_set_scale(scale_x, scale_y);
    gfx_set_rotation(rotation);
}

void set_particle_limit(int n) { particle_limit = n > 0 ? n : 0; }

void clear_particles() {
    for (TListCursor<tparticle> cur(*particle_list); auto p = cur.next();) {
        p->effect_template.reset();
        p->image.reset();
    }
    list_clear(*particle_list);
}
