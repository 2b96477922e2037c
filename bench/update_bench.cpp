// Play frames of update_entities. The first two benchmarks: one frame on a busy level: a 40 x 40 floor map, 3 generators, 3 OUTs,
// 4 accelerators, 10 decorations, 80 permanent placed commands that turn the creatures back at
// both ends of every row, and 450 creatures walking to and fro. Measured twice: with every picture
// handle 0 (a null picture draws nothing, so only the rules run) and with the staged pictures
// drawn into the back buffer of the dummy video driver (flushed every frame). The map stays on the
// first screen, so most of it is culled exactly as in play.
//
// Two more time single frames that the drawing-order sort dominates, rules only: the first frame
// after 2000 creatures were spawned over the rows in random order, and the frame after one
// creature of 2000 in drawing order, the lowest on the map, was moved to the top row (as a
// teleporter does).
//
//   SDL_VIDEODRIVER=dummy ./bench/update_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/draw_internal.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "services/settings.h"
#include "widgets/effect_setup.h"
#include "widgets/effects.h"
#include "widgets/particles.h"
#include "world/construct.h"
#include "world/creature.h"
#include "world/model.h"
#include "world/update.h"

namespace {

constexpr int map_size = 40;
constexpr int creatures_on_board = 450;

void build_level(int creatures = creatures_on_board) {
    create_world_lists();
    create_direction_tables();
    create_tlimit_table();
    last_out_link = insert_cursor = saved_cursor = nullptr;
    map_width = map_height = map_size;
    map_layers = 2;
    map_cells.assign(size_t(map_size) * map_size * 2, tmappa{});
    for (int x = 0; x < map_size; ++x)
        for (int y = 0; y < map_size; ++y) map_cell(x, y, 0).tile = 1 + (x + y) % 5;
    tile_size = 64;
    frame_clock_by_time();
    game_mode = 1;
    creature_count = creatures_spawned = creatures_lost = exit_reached = 0;
    creature_cap = creatures;
    math_random_seed(1234);

    // OUTs and generators stand in the outer columns, which the creatures never reach.
    for (int colour = 1; colour <= 3; ++colour) new_out(0, colour * 10, colour);
    for (int i = 0; i < 3; ++i) {
        new_generator(map_size - 1, i * 10 + 5, 4, i + 1, 1000000000);
        // Their first emission would come at once; the creature count stays as built.
        generator_list->last_link()->value->timer = sys_time_ms();
    }
    for (int i = 0; i < 4; ++i) spawn_entity(kind_accelerator, *make_entity(8 + i * 7, 10 + i * 5, 5, 0, 0, 0));
    for (int i = 0; i < 10; ++i) spawn_entity(kind_special, *make_entity(3 + i * 3, 20, 7, 99, 0, 0));
    for (int y = 0; y < map_size; ++y) {
        new_placed_command(1, y, 2, -1);             // back to the right
        new_placed_command(map_size - 2, y, 4, -1);  // back to the left
    }
    for (int i = 0; i < creatures; ++i)
        spawn_creature(2 + math_random_int(0, map_size - 5), i % map_size, math_random_int(0, 1) ? 2 : 4,
                       math_random_int(1, 3));
}

void make_templates() {
    for (teffect_ref* fx : {&fx_puff, &fx_destroy, &fx_teleport, &fx_arrived, &fx_sparkle, &fx_glyph})
        if (!*fx) *fx = create_effect();
}

void run_frames(benchmark::State& state, bool flush) {
    make_templates();
    build_level();
    // 60 frames a second at the default divisor of 30 ms.
    frame_clock_set_divisor(30.0f);
    frame_clock_fixed_step((1000.0f / 60.0f) / frame_divisor);
    for (auto _ : state) {
        update_entities();
        if (flush && gfx_renderer()) SDL_RenderFlush(gfx_renderer());
        // The level's bursts would pile up without the particle layer; it is not measured here.
        state.PauseTiming();
        clear_particles();
        state.ResumeTiming();
    }
    state.counters["creatures"] = list_count(*creature_list);
}

// Every picture handle 0 for the length of a scope: a null picture draws nothing.
struct NoPictures {
    int* handles[7] = {&commands_image, &shapes_image, &teleporter_image, &accelerator_image, &enemy_image,
                       &player_image, &bonus_image};
    int saved[7];
    NoPictures() {
        for (int i = 0; i < 7; ++i) {
            saved[i] = *handles[i];
            *handles[i] = 0;
        }
    }
    ~NoPictures() {
        for (int i = 0; i < 7; ++i) *handles[i] = saved[i];
    }
};

void BM_UpdateRulesOnly(benchmark::State& state) {
    NoPictures none;
    run_frames(state, false);
}

constexpr int crowd = 2000;

void BM_FirstFrameAfter2000Spawned(benchmark::State& state) {
    NoPictures none;
    make_templates();
    frame_clock_set_divisor(30.0f);
    frame_clock_fixed_step((1000.0f / 60.0f) / frame_divisor);
    for (auto _ : state) {
        state.PauseTiming();
        clear_particles();
        build_level(crowd);
        state.ResumeTiming();
        update_entities();
    }
    state.counters["creatures"] = list_count(*creature_list);
}

void BM_FrameAfterTeleportUp(benchmark::State& state) {
    NoPictures none;
    make_templates();
    frame_clock_set_divisor(30.0f);
    frame_clock_fixed_step((1000.0f / 60.0f) / frame_divisor);
    clear_particles();
    build_level(crowd);
    for (int i = 0; i < 3; ++i) update_entities();   // in drawing order
    for (auto _ : state) {
        state.PauseTiming();
        clear_particles();
        // The last creature in drawing order is the lowest; it lands on the top row.
        tentity_ref low = creature_list->last_link()->value;
        low->cell_y = 0;
        low->pos_y = 0.0f;
        state.ResumeTiming();
        update_entities();
    }
    state.counters["creatures"] = list_count(*creature_list);
}

// The staged game folder beside the benchmark's build folder, when it has been built.
std::filesystem::path stage_dir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().parent_path() / "stage";
}

bool open_display_with_pictures() {
    static bool ready = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!gfx_open(640, 480, 0, 60, 0)) return false;
        std::filesystem::path stage = stage_dir();
        std::error_code ec;
        if (stage.empty() || !std::filesystem::exists(stage / "gfx", ec)) return false;
        auto here = std::filesystem::current_path();
        std::filesystem::current_path(stage);
        load_graphics();
        std::filesystem::current_path(here);
        return player_image != 0 && commands_image != 0;
    }();
    return ready;
}

void BM_UpdateWithDrawing(benchmark::State& state) {
    if (!open_display_with_pictures()) {
        state.SkipWithError("no dummy display or no staged pictures (build quillimo_stage first)");
        return;
    }
    run_frames(state, true);
}

}  // namespace

BENCHMARK(BM_UpdateRulesOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_UpdateWithDrawing)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FirstFrameAfter2000Spawned)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameAfterTeleportUp)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
