// The particle layer at a busy moment: 2000 live particles, each drawn and moved once per frame,
// on a dummy display. Reports the time of one update_particles call.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/math.h"
#include "shell/main_loop.h"
#include "widgets/effects.h"
#include "widgets/particles.h"

namespace {

void BM_UpdateAndDraw2000Particles(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (gfx_width() == 0 && !gfx_open(640, 480, 0, 60, 0)) {
        state.SkipWithError("no display");
        return;
    }
    math_random_seed(1);
    frame_step = 1.0f;

    // Like the sparks of the configured effects: a 64 x 64 picture, scaled and spinning, spread
    // over the screen; the velocity is zero, so none of them leaves and none fades.
    teffect_ref spark = create_effect();
    spark->set_image(img_create(64, 64, 16, 3), 11);
    spark->set_spawn_area(-300, 300, -220, 220, 0);
    spark->set_scale(0.4f, 0.4f);
    spark->set_rotation(0, -1, 2);
    spark->random_colour = 1;
    clear_particles();
    for (int i = 0; i < 2000; ++i) emit_particle(spark, 320, 240, 0, 0);

    for (auto _ : state) {
        update_particles(0, 0);
        benchmark::ClobberMemory();
    }
    if (list_count(*particle_list) != 2000) state.SkipWithError("particles died during the run");
    clear_particles();
}
BENCHMARK(BM_UpdateAndDraw2000Particles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
