/*
 * Holds the storage of the level model and the operations that keep its map and object lists
 * consistent. load_level sets the map sizes and fills map_cells; reads of a cell that may lie off
 * the map go through map_in_bounds first, because map_cell indexes unchecked. Placement works on
 * three shared links into entity_list, and a link that has left its list counts as none. Code that
 * takes an object out has to move those links while the object is still linked.
 */
#include "world/model.h"

// ---- the tile map ----

std::vector<tmappa> map_cells;
int map_width = 20;
int map_height = 20;
int map_layers = 2;
int map_pixel_width = 0;
int map_pixel_height = 0;
// Example: a rightmost used column of 9 gives 9 * 64 + 64 = 640 pixels, which still fits; column
// 10 gives 704 and sets this to 1.
int minimap_needed = 0;

bool map_loaded() {
    // The sizes are plain globals that anyone may write; only a map of exactly these sizes is read.
    return !map_cells.empty() && map_width > 0 && map_height > 0 && map_layers > 0 &&
           map_cells.size() == static_cast<size_t>(map_width) * map_height * map_layers;
}

// The map_loaded test matters before the first level: the sizes already say 20 x 20 while
// map_cells is empty.
bool map_in_bounds(int x, int y) {
    return map_loaded() && x >= 0 && y >= 0 && x < map_width && y < map_height;
}

tmappa& map_cell(int x, int y, int layer) {
    // Example with the sizes 20 x 20 x 2: cell (3, 4) on layer 1 is 3 * 40 + 4 * 2 + 1 = 129.
    return map_cells[static_cast<size_t>(x) * map_height * map_layers +
                     static_cast<size_t>(y) * map_layers + layer];
}

int floor_tile(int x, int y) {
    return map_in_bounds(x, y) ? map_cell(x, y, 0).tile : 0;
}

// ---- run-long tables ----

int dir_dx[5] = {0, 0, 1, 0, -1};
int dir_dy[5] = {0, -1, 0, 1, 0};
tlimit tlimit_table[5];

void create_direction_tables() {
    const int dx[5] = {0, 0, 1, 0, -1};
    const int dy[5] = {0, -1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        dir_dx[i] = dx[i];
        dir_dy[i] = dy[i];
    }
}

void create_tlimit_table() {
    for (tlimit& record : tlimit_table) record = tlimit{};
}

// ---- object lists ----

// Made empty here already, so that code running before start-up (and the tests) finds lists.
TListRef<tentity> entity_list = list_new<tentity>();
TListRef<tentity> generator_list = list_new<tentity>();
TListRef<tentity> out_list = list_new<tentity>();
TListRef<tentity> teleporter_list = list_new<tentity>();
TListRef<tentity> trigger_list = list_new<tentity>();
TListRef<tentity> special_list = list_new<tentity>();
TListRef<tentity> creature_list = list_new<tentity>();
TListRef<tentity> placed_list = list_new<tentity>();
TListRef<tcommand> command_list = list_new<tcommand>();

void create_object_lists() {
    entity_list = list_new<tentity>();
    creature_list = list_new<tentity>();
    placed_list = list_new<tentity>();
    generator_list = list_new<tentity>();
    out_list = list_new<tentity>();
    teleporter_list = list_new<tentity>();
    trigger_list = list_new<tentity>();
    special_list = list_new<tentity>();
}

void create_world_lists() {
    create_object_lists();
    command_list = list_new<tcommand>();
}

// ---- compare ----

int tentity::tentity_compare(const TObject* other) const {
    // A null other, or one that is no tentity, fails the cast and gives -1.
    const tentity* that = dynamic_cast<const tentity*>(other);
    return that ? compare_keys(sort_key(), that->sort_key()) : -1;
}

// ---- placement ----

tentity_link last_out_link;
tentity_link insert_cursor;
tentity_link saved_cursor;
int last_placed_timed = 0;

// A link that has left its list is treated as no link at all: inserting behind it would put the
// object somewhere unrelated (the platform appends it at the end).
static tentity_link live(const tentity_link& link) {
    return link && !link->removed() ? link : tentity_link();
}

// Also searches again when the recorded link has been removed. The walk does not stop at a match,
// so the last OUT wins.
void find_last_out_link() {
    if (live(last_out_link)) return;
    last_out_link = nullptr;
    for (auto link = entity_list->first_link(); link; link = link->next_link())
        if (link->value && link->value->kind == kind_out) last_out_link = link;
}

tentity_link insert_near_out(const tentity_ref& object) {
    tentity_link behind = live(insert_cursor);
    if (!behind) behind = live(last_out_link);
    if (!behind) return nullptr;
    // Moving the cursor on keeps call order: A then B end up as OUT, A, B. insert_behind_out
    // ignores the cursor, so there the same calls give OUT, B, A.
    insert_cursor = entity_list->insert_after(object, behind);
    return insert_cursor;
}

tentity_link insert_behind_out(const tentity_ref& object) {
    tentity_link behind = live(last_out_link);
    if (!behind) return nullptr;
    insert_cursor = entity_list->insert_after(object, behind);
    return insert_cursor;
}

// Copies entity_link, so the command must already be in entity_list.
void note_placed_command(const tentity& command) {
    last_placed_timed = 1;
    if (command.lifetime == -1) {
        saved_cursor = command.entity_link;
        last_placed_timed = 0;
    }
}

void move_cursors_for_expired_command(const tentity& command) {
    if (command.lifetime <= 0 || !command.entity_link) return;
    insert_cursor = command.entity_link->prev_link();
    // Example: a timed command expires after a permanent one was placed, so the next object goes
    // behind the permanent one. If that one is gone too, the cursor becomes null and
    // insert_near_out falls back to last_out_link.
    if (last_placed_timed == 0) insert_cursor = live(saved_cursor);
}

void release_cursors_from(const tentity_link& link) {
    if (!link) return;
    if (insert_cursor == link) insert_cursor = link->prev_link();
    if (saved_cursor == link) saved_cursor = link->prev_link();
}

void unlink_entity(tentity& object) {
    if (object.kind_link) object.kind_link->remove();
    if (object.entity_link) {
        // Must come before remove(), since it asks the link for its predecessor.
        release_cursors_from(object.entity_link);
        object.entity_link->remove();
    }
    object.kind_link = nullptr;
    object.entity_link = nullptr;
}

void remove_placed_commands_on(int x, int y) {
    for (TListCursor<tentity> cur(*placed_list); auto command = cur.next();)
        if (command->cell_x == x && command->cell_y == y) unlink_entity(*command);
}

// ---- level-state globals ----

int current_level = 1;
int lives = 3;
int score = 0;
int creature_count = 0;
// build_object adds 150 per generator, so two generators on top of 0 allow 300.
int creature_cap = 0;
int exit_reached = 0;
int creatures_spawned = 0;
int creatures_lost = 0;
int start_counter = 0;
int level_goal = 0;
int goal_count = 0;
int level_complete = 0;
int paint_mode = 0;
int painted_count = 0;
// read_cells only adds to this and load_level does not clear it, so it must be 0 before a level is
// read.
int floor_cell_count = 0;
int glyph_mode = 0;
int glyph_total = 0;
int glyphs_taken = 0;
int glyph_done = 0;
int darkness_mode = 0;
int token_spawn_time = 0;
int token_spawn_interval = 3000;
int token_max = 7;
tcommand_ref held_token;
int bar_refresh_time = 0;
int bar_refresh_interval = 2000;
int charge_points = 0;
int level_start_time = 0;
// load_level loads a tileset picture only when the level's name differs from this one.
std::string tileset_name = "back_1";
int tile_size = 64;
float wander_factor = 1.0f;
int completed_level_max = 1;
int completed_level_min = 0;

int scroll_x = 0;
int scroll_y = 0;
int pause_left_time = 0;
int event_timer = 0;
int bonus_counter = 0;
int accelerator_charges = 3;
int level_time = 0;
