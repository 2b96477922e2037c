#include "world/level_file.h"

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/texts.h"
#include "widgets/text.h"
#include "world/construct.h"
#include "world/level_format.h"
#include "world/model.h"
#include "world/triggers.h"

namespace {

// The largest level worth loading: a 256 x 256 map of two layers with every number at full width
// (two lines of up to 13 bytes per cell) is 3.4 MB, and its objects take a few more kilobytes. A
// larger file is damaged, and is refused before anything of it is read.
constexpr size_t level_max_bytes = size_t(8) << 20;

int read_number(const TByteStreamRef& file) { return str_to_int(file_read_line(file)); }

// Level files come from outside the program. Numbers that would make the game read or write
// outside the map or a table are not taken: the object (or action) is skipped with a log line.

bool valid_colour(int colour) { return colour >= 0 && colour <= 4; }

// Creatures may also take colours 5 to 7: they count for no goal and wear the further rows of the
// creature picture, which has eight. Beyond that there is no picture for them.
bool valid_creature_colour(int colour) { return colour >= 0 && colour <= max_creature_colour; }

std::string cell_text(int x, int y) {
    return "(" + str_from_int(x) + ", " + str_from_int(y) + ")";
}

// Why the object record cannot be built, or "" when it can.
std::string object_fault(const tentity& r) {
    // A decoration above the map picks its own cell, so the record's cell does not matter.
    bool own_cell = r.kind == kind_special && r.param_a == 50;
    if (r.kind >= kind_generator && r.kind <= kind_magic_bonus && !own_cell &&
        !map_in_bounds(r.cell_x, r.cell_y))
        return "cell " + cell_text(r.cell_x, r.cell_y) + " off the map";
    switch (r.kind) {
    case kind_generator:
        if (r.param_a < 0 || r.param_a > 5) return "direction " + str_from_int(r.param_a);
        if (!valid_creature_colour(r.param_b)) return "colour " + str_from_int(r.param_b);
        break;
    case kind_out:
        if (!valid_colour(r.param_a)) return "colour " + str_from_int(r.param_a);
        break;
    case kind_teleporter:
        if (!map_in_bounds(r.param_a, r.param_b))
            return "destination " + cell_text(r.param_a, r.param_b) + " off the map";
        break;
    case kind_colour_changer:
        if (!valid_creature_colour(r.param_a)) return "colour " + str_from_int(r.param_a);
        break;
    case kind_special:
        // An arrow hands its direction to creatures; 0 and 5 mean "random until it turns".
        if (r.param_a == 0 && (r.param_b < 0 || r.param_b > 5))
            return "arrow direction " + str_from_int(r.param_b);
        break;
    default:
        break;
    }
    return "";
}


// Refuses the level before anything has changed.
int refuse_level(const TByteStreamRef& file, const std::string& path, const std::string& reason) {
    write_log("Map file error: " + path + " refused: " + reason);
    file_close(file);
    return level_damaged;
}

void change_tileset(const std::string& name) {
    write_log("Changing tileset: [" + name + "]");
    rt_handle_release(tileset_image);
    tileset_image = 0;
    sys_collect_garbage();
    tileset_image = rt_handle_acquire(img_load_strip("gfx/" + name + ".png", 64, 64, 0, 64, 7));
    tileset_name = name;
    write_log("Tileset changed!");
}

void read_cells(const TByteStreamRef& file) {
    int largest_x = 0;
    int largest_y = 0;
    for (int layer = 0; layer < map_layers; ++layer)
        for (int x = 0; x < map_width; ++x)
            for (int y = 0; y < map_height; ++y) {
                tmappa& cell = map_cell(x, y, layer);
                cell.painted = read_number(file);
                cell.tile = read_number(file);
                if (cell.tile == 0) continue;
                if (y > largest_y) largest_y = y;
                if (x > largest_x) largest_x = x;
                if (layer == 0) ++floor_cell_count;
            }
    map_pixel_width = largest_x * cell_pixels + cell_pixels;
    map_pixel_height = largest_y * cell_pixels + cell_pixels;
    minimap_needed = (map_pixel_width > layout_width || map_pixel_height > layout_height) ? 1 : 0;
}

tentity_ref read_object(const TByteStreamRef& file) {
    auto r = std::make_shared<tentity>();
    int field[level_object_fields];
    for (int& value : field) value = read_number(file);
    r->cell_x = field[field_cell_x];
    r->cell_y = field[field_cell_y];
    r->step_x = field[field_step_x];
    r->step_y = field[field_step_y];
    r->kind = field[field_kind];
    r->frame = field[field_frame];
    r->speed = field[field_speed];
    r->param_d = field[field_param_d];
    r->param_e = field[field_param_e];
    r->param_a = field[field_param_a];
    r->param_b = field[field_param_b];
    r->param_c = field[field_param_c];
    r->timer = field[field_timer];
    r->lifetime = field[field_lifetime];
    r->param_f = field[field_param_f];
    int count = read_number(file);
    for (int i = 0; i < count; ++i) {
        // Past the end every line reads as 0, and an action of code 0 does nothing; stopping
        // here keeps a damaged count from filling memory with such actions.
        if (file_at_end(file)) break;
        auto a = std::make_shared<tazione>();
        a->action = read_number(file);
        a->spare_a = read_number(file);
        a->spare_b = read_number(file);
        static_assert(std::tuple_size_v<decltype(a->params)> == level_action_params);
        for (int& p : a->params) p = read_number(file);
        r->actions.push_back(a);
    }
    return r;
}

void build_object(tentity& r) {
    switch (r.kind) {
    case kind_generator:
        new_generator(r.cell_x, r.cell_y, r.param_a, r.param_b, r.param_c);
        creature_cap += 150;
        break;
    case kind_out:
        new_out(r.cell_x, r.cell_y, r.param_a);
        break;
    case kind_teleporter:
        new_teleporter(r.cell_x, r.cell_y, r.param_a, r.param_b, r.param_c);
        break;
    case kind_trigger:
        new_trigger(r.cell_x, r.cell_y, r);
        break;
    case kind_accelerator:
    case kind_colour_changer:
    case kind_special:
        spawn_entity(r.kind, r);
        break;
    case kind_magic_bonus:
        r.param_d = r.param_a;
        spawn_entity(kind_magic_bonus, r);
        break;
    default:
        break;  // other kinds are read whole and dropped
    }
}

}  // namespace

int load_world_file() {
    TByteStreamRef file = file_open_read("maps/world.wld", 1024);   // three numbers
    if (!file) {
        write_log("No file WLD");
        return 0;
    }
    completed_level_max = read_number(file);
    completed_level_min = read_number(file);
    read_number(file);  // not used
    write_log("File WLD loaded and processed");
    file_close(file);
    return 0;
}

int load_level(int n) {
    scroll_x = 0;
    const std::string path = level_file_path(n);
    write_log("Load Level: " + str_from_int(n));
    TByteStreamRef file = file_open_read(path, level_max_bytes);
    if (!file) {
        if (file_present(path)) {
            write_log("Map file error: " + path + " cannot be read");
            return level_damaged;
        }
        write_log("Map file error: " + path + " Doesn't exist!");
        return level_missing;
    }

    const std::string name = file_read_line(file);
    read_number(file);  // not used
    const int layers = read_number(file);
    const int width = read_number(file);
    const int height = read_number(file);

    // A file cut short reads its missing cells as empty and its missing objects as none. But a
    // map of more cells than the file has bytes is no cut file: its sizes are damaged, and taking
    // them would let a few bytes make the game allocate gigabytes. So the map's memory stays
    // within a small multiple of the file's length.
    if (layers < 2) return refuse_level(file, path, "fewer than two layers (" + str_from_int(layers) + ")");
    if (width <= 0 || height <= 0)
        return refuse_level(file, path, "map size " + str_from_int(width) + " x " + str_from_int(height));
    const int64_t room_cells = file_size(file);
    const int64_t area = int64_t(width) * height;  // both at most 2^31: no overflow
    if (width > room_cells || height > room_cells || layers > room_cells || area > room_cells ||
        area * layers > room_cells)
        return refuse_level(file, path, "more cells than the file has bytes (" + str_from_int(width) + " x " +
                                            str_from_int(height) + " x " + str_from_int(layers) + ")");

    map_layers = layers;
    map_width = width;
    map_height = height;
    if (name != tileset_name) change_tileset(name);

    map_cells.assign(static_cast<size_t>(area * layers), tmappa{});
    read_cells(file);

    const int count = read_number(file);
    for (int i = 0; i < count; ++i) {
        // Records past the end read as all zeros, kind 0, which builds nothing.
        if (file_at_end(file)) break;
        tentity_ref record = read_object(file);
        const std::string fault = object_fault(*record);
        if (!fault.empty()) {
            write_log("Map file " + path + ": object " + str_from_int(i + 1) + " (kind " +
                      str_from_int(record->kind) + ") skipped: " + fault);
            continue;
        }
        if (record->kind == kind_trigger) {
            for (size_t j = 0; j < record->actions.size(); ++j) {
                tazione& action = *record->actions[j];
                const std::string action_problem = action_fault(action);
                if (action_problem.empty()) continue;
                write_log("Map file " + path + ": object " + str_from_int(i + 1) + " action " +
                          str_from_int(int(j) + 1) + " (code " + str_from_int(action.action) +
                          ") skipped: " + action_problem);
                action.action = 0;
            }
        }
        build_object(*record);
    }
    file_close(file);
    return 0;
}
