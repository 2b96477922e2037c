#pragma once
// Shared set-up of the world tests: a level model as at program start, a scratch working folder
// with "maps/" and a log file that the test can read back, and a writer of small level files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/frame_clock.h"
#include "services/log.h"
#include "world/model.h"

// The level model as the program starts it, with new empty lists and no map.
inline void fresh_world() {
    create_world_lists();
    create_direction_tables();
    create_tlimit_table();
    last_out_link = nullptr;
    insert_cursor = nullptr;
    saved_cursor = nullptr;
    last_placed_timed = 0;
    map_cells.clear();
    map_width = 20;
    map_height = 20;
    map_layers = 2;
    map_pixel_width = 0;
    map_pixel_height = 0;
    minimap_needed = 0;
    goal_count = 0;
    creature_cap = 0;
    creature_count = 0;
    creatures_spawned = 0;
    exit_reached = 0;
    floor_cell_count = 0;
    tileset_name = "back_1";
    tile_size = 64;
    timing_mode = 30;
    scroll_x = 0;
    scroll_y = 0;
}

// A map of w x h x layers cells in memory, every layer-0 cell plain floor (tile 1).
inline void make_floor_map(int w, int h, int layers = 2) {
    map_width = w;
    map_height = h;
    map_layers = layers;
    map_cells.assign(size_t(w) * h * layers, tmappa{});
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) map_cell(x, y, 0).tile = 1;
}

// The objects of entity_list, in list order.
inline std::vector<tentity_ref> entity_order() {
    std::vector<tentity_ref> out;
    for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();) out.push_back(e);
    return out;
}

// One object record of a level file.
struct level_object {
    level_object(int x_ = 0, int y_ = 0, int kind_ = 0, int a_ = 0, int b_ = 0, int c_ = 0, int d_ = 0)
        : x(x_), y(y_), kind(kind_), a(a_), b(b_), c(c_), d(d_) {}
    int x, y, kind;
    int a, b, c, d;
    std::vector<std::array<int, 8>> actions;
};

// The text of a level file; tile(x, y, layer) gives each cell's tile.
template <class TileOf>
std::string level_text(int w, int h, TileOf tile, const std::vector<level_object>& objects,
                       int layers = 2, const std::string& tileset = "back_1") {
    std::ostringstream s;
    s << tileset << "\n0\n" << layers << "\n" << w << "\n" << h << "\n";
    for (int l = 0; l < layers; ++l)
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) s << "0\n" << tile(x, y, l) << "\n";
    s << objects.size() << "\n";
    for (const level_object& o : objects) {
        // Lines: cell x, cell y, step x, step y, kind, frame, speed, D, E, A, B, C, timer, life, F.
        s << o.x << "\n" << o.y << "\n0\n0\n" << o.kind << "\n0\n0\n" << o.d << "\n0\n"
          << o.a << "\n" << o.b << "\n" << o.c << "\n0\n0\n0\n" << o.actions.size() << "\n";
        for (const auto& a : o.actions)
            for (int v : a) s << v << "\n";
    }
    return s.str();
}

inline int floor_everywhere(int, int, int layer) { return layer == 0 ? 1 : 0; }

// A scratch working folder with "maps/" and a log; the world starts fresh.
class WorldFolder : public ::testing::Test {
protected:
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "quillimo_world_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "maps");
        std::filesystem::current_path(dir_);
        fresh_world();
        open_log((dir_ / "log.txt").string());
    }
    void TearDown() override {
        log_enabled = 0;
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
        fresh_world();
    }

    void write_file(const std::string& path, const std::string& text) {
        std::ofstream(dir_ / path, std::ios::binary) << text;
    }
    void write_level(int n, const std::string& text) { write_file("maps/" + std::to_string(n) + ".map", text); }

    std::string log_text() const {
        std::ifstream in(dir_ / "log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool log_has(const std::string& text) const { return log_text().find(text) != std::string::npos; }

    std::filesystem::path dir_;
    std::filesystem::path old_dir_;
};
