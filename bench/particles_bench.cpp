// The particle layer, drawn: every frame is flushed, so the software renderer really draws what
// update_particles queued (without the flush only the queueing would be timed).
//
//   BM_UpdateAndDraw2000Particles  2000 live particles, each drawn and moved once per frame.
//   BM_PresentOnly                 the reference: a flush of an empty frame on the same renderer.
//   celebration                    the celebration screen's two repeating emitters with the staged
//                                  pictures, 60 s of frames at 60 Hz on the virtual clock (the
//                                  emitters burst by the clock); prints the median frame cost
//                                  of every 10 s, the first and last compared, and the live
//                                  particles.
//
//   SDL_VIDEODRIVER=dummy ./bench/particles_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/draw_internal.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/testmode.h"
#include "screens/celebration.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "widgets/effect_setup.h"
#include "widgets/effects.h"
#include "widgets/particles.h"
#include "world/model.h"

namespace {

bool open_display() {
    static bool opened = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The celebration run needs the virtual clock; the timed loops never read it.
        setenv("QUILLIMO_TEST_CLOCK", "1", 1);
        testmode_init();
        return gfx_open(640, 480, 0, 60, 0) != nullptr;
    }();
    return opened;
}

void flush() { SDL_RenderFlush(gfx_renderer()); }

void BM_UpdateAndDraw2000Particles(benchmark::State& state) {
    if (!open_display()) {
        state.SkipWithError("no display");
        return;
    }
    math_random_seed(1);
    frame_clock_fixed_step(1.0f);

    // Like the sparks of the configured effects: a 64 x 64 picture, scaled and spinning, spread
    // over the screen; the velocity is zero, so none of them leaves and none fades.
    std::vector<std::vector<uint32_t>> frames(16, std::vector<uint32_t>(64 * 64));
    for (auto& f : frames)
        for (int i = 0; i < 64 * 64; ++i) {
            int x = i % 64 - 32, y = i / 64 - 32;
            f[i] = x * x + y * y < 30 * 30 ? 0xFFFFFFFFu : 0u;
        }
    teffect_ref spark = create_effect();
    spark->set_image(img_make(64, 64, frames, 3), 11);
    spark->set_spawn_area(-300, 300, -220, 220, 0);
    spark->set_scale(0.4f, 0.4f);
    spark->set_rotation(0, -1, 2);
    spark->random_colour = 1;
    clear_particles();
    for (int i = 0; i < 2000; ++i) emit_particle(spark, 320, 240, 0, 0);

    for (auto _ : state) {
        update_particles(0, 0);
        flush();
    }
    if (list_count(*particle_list) != 2000) state.SkipWithError("particles died during the run");
    clear_particles();
}
BENCHMARK(BM_UpdateAndDraw2000Particles)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PresentOnly(benchmark::State& state) {
    if (!open_display()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        gfx_flip(0);
        flush();
    }
}
BENCHMARK(BM_PresentOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The staged game folder beside the benchmark's build folder, when it has been built.
std::filesystem::path stage_dir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().parent_path() / "stage";
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The celebration's particles for 60 s of frames: what the screen's particle layer costs early
// and late in a long stay.
void run_celebration(int limit) {
    if (!open_display()) return;
    std::filesystem::path stage = stage_dir();
    std::error_code ec;
    if (stage.empty() || !std::filesystem::exists(stage / "gfx", ec)) {
        std::printf("celebration: no staged pictures (build quillimo_stage first)\n");
        return;
    }
    auto here = std::filesystem::current_path();
    std::filesystem::current_path(stage);
    for (teffect_ref* fx : {&fx_celebration, &fx_sparkle, &fx_rain, &fx_result_zoom, &fx_magic_banner,
                            &fx_destroy, &fx_trigger, &fx_teleport, &fx_puff, &fx_arrived, &fx_token_added,
                            &fx_magic_pick, &fx_star_rain, &fx_glyph, &fx_star_burst, &fx_bonus_fountain,
                            &fx_bonus_hit})
        *fx = create_effect();
    load_graphics();
    std::filesystem::current_path(here);
    math_random_seed(1);
    setup_effects();

    clear_particles();
    set_particle_limit(limit);
    frame_clock_fixed_step(1.0f);
    auto stars = spawn_emitter(fx_star_burst, 320, 240, 5, 125, 0, 0);
    stars->set_repeat(1);
    auto sparks = spawn_emitter(fx_celebration, 320, 240, 10, 125, 0, 0);
    sparks->set_repeat(1);

    constexpr int frames = 60 * 60, window = 10 * 60;
    std::vector<double> ms(frames);
    int most = 0;
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        update_particles(0, 0);
        flush();
        ms[f] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        testmode_advance_clock(1000.0 / 60.0);
        most = std::max(most, list_count(*particle_list));
    }
    double first = median({ms.begin(), ms.begin() + window});
    double last = median({ms.end() - window, ms.end()});
    std::printf("celebration particles (limit %d), median ms of each 10 s:", limit);
    for (int w = 0; w < frames / window; ++w)
        std::printf(" %.3f", median({ms.begin() + w * window, ms.begin() + (w + 1) * window}));
    std::printf("\n");
    std::printf("celebration particles (limit %d), 60 s at 60 Hz: first 10 s median %.3f ms, last 10 s median %.3f ms, "
                "ratio last/first %.2f; live at the end %d, most %d\n",
                limit, first, last, first > 0 ? last / first : 0.0, list_count(*particle_list), most);
    clear_particles();
    set_particle_limit(0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Without the bound every 10 s is slower than the last; QUILLIMO_BENCH_UNBOUNDED=1 shows it.
    if (getenv("QUILLIMO_BENCH_UNBOUNDED")) run_celebration(0);
    run_celebration(celebration_particle_limit);
    benchmark::Shutdown();
    gfx_close();
    return 0;
}
