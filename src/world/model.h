#pragma once
// The level model: the tile map, the map objects with their trigger actions, the tokens of the
// token bar, the five goal records, the object lists and the level-state globals. Everything here
// is plain data on the one game thread; the loaders and constructors fill it, the resets empty it,
// and the rules, input and drawing code read and change it.
#include <array>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/object.h"

// ---------------------------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------------------------

// One cell of the tile map. On layer 0 tile 0 is a hole, 6 is floor that removes placed commands
// and is never painted, 9 is a bridge; every other value is plain floor.
struct tmappa {
    int tile = 0;       // frame of the tileset drawn for the cell (0..63)
    int painted = 0;    // 1 once a creature walked over it under the painting goal
};

// One action of a trigger object. Codes that name a cell take its column from params[0] and its
// row from params[1].
struct tazione {
    int action = 0;     // 1..16; one-shot actions set it to 0 once they have run
    int spare_a = 0;    // carried from the level file, not used
    int spare_b = 0;    // carried from the level file, not used
    std::array<int, 5> params{};
};
using tazione_ref = std::shared_ptr<tazione>;

struct tentity;
using tentity_ref = std::shared_ptr<tentity>;
using tentity_link = TLink<tentity>;

// Kinds of map object.
enum : int {
    kind_generator = 1,
    kind_out = 2,
    kind_teleporter = 3,
    kind_trigger = 4,
    kind_accelerator = 5,
    kind_colour_changer = 6,
    kind_special = 7,
    kind_magic_bonus = 8,
    kind_creature = 100,
    kind_placed_command = 200,
};

// Creature colours: 0 to 4 have goal records and OUTs; 5 to 7 count for no goal but still have
// their rows in the creature picture (eight colours of eight frames).
constexpr int max_creature_colour = 7;

// A map object of any kind. Which field means what depends on the kind; see the notes.
struct tentity : TObject {
    int cell_x = 0;             // map column (creature, wanderer: the cell it last reached / walks to)
    int cell_y = 0;             // map row
    int step_x = 0;             // column step of one cell move (-1, 0, 1): creatures, wanderers
    int step_y = 0;             // row step of one cell move
    int kind = 0;
    float pos_x = 0.0f;         // pixel x in map space (trigger, placed command: drawing offset)
    float pos_y = 0.0f;         // pixel y in map space; creatures are drawn in order of it
    int speed = 1;              // creature: movement factor; wanderer: pixels per step
    float progress = 0.0f;      // pixels walked in the current cell move; 0.0 = centred
    float scale_x = 1.0f;       // placed command: drawing scale
    float scale_y = 1.0f;
    int frame = 0;              // current animation frame
    // teleporter: destination-marker frame 25..28; arrow: 1 = turns by itself; toggle trap: 1 = on;
    // magic bonus: bonus type; creature: colour; placed command: direction 1..4 of its token
    int param_d = 0;
    int param_e = 0;            // ninth number of a level-file record; not used
    // generator: direction (5 random); OUT: colour; teleporter: destination column; accelerator:
    // frame selector; colour changer: colour it gives; special: subtype; magic bonus: bonus type;
    // creature: eye-animation step; placed command: opacity in percent
    int param_a = 0;
    // generator: colour; OUT, colour changer: pulse phase in degrees; teleporter: destination row;
    // special: by subtype; creature: creation time
    int param_b = 0;
    // generator: period in ms; teleporter: exit direction; special: by subtype (glyph: 1 = taken);
    // creature: direction code of its last turn
    int param_c = 0;
    int timer = 0;              // a clock value (last emission, next change, creation time)
    int lifetime = 0;           // placed command: ms, -1 permanent; magic bonus: -1
    int param_f = 0;            // fifteenth number of a level-file record; not used
    int state = 1;              // 1 active, -1 gone, 2 generator stopped (its colour is done)
    int last_frame = 0;         // last frame of the animation loop
    int loop_frame = 0;         // frame the animation restarts at
    int frame_ms = 0;           // ms per animation frame
    int frame_time = 0;         // clock value of the last frame change
    std::shared_ptr<TObject> spare_ref;   // never set; not used
    std::vector<tazione_ref> actions;     // trigger: its actions in level-file order
    int spare = 0;              // not used
    tentity_link entity_link;   // link in entity_list (an OUT keeps none)
    tentity_link kind_link;     // link in its kind list (an OUT keeps none)
    int left_board = 0;         // creature: 1 once saved or lost; not read
    int serial = 0;             // creature: creature_count just before it was counted; not read
    int move_time = 0;          // clock value of the last movement step
    int move_ms = 0;            // timing_mode copied at creation

    // Drawing order: a creature against another map object gives the truncated difference of
    // their pixel y; everything else gives -1, so only creatures ever sink behind their successor.
    int tentity_compare(const TObject* other) const;
    int compare(const TObject& other) const override { return tentity_compare(&other); }
    // The part of an object the compare reads, so that sorting a list needs no cast per compare.
    struct SortKey {
        float y;
        bool creature;
    };
    SortKey sort_key() const { return {pos_y, kind == kind_creature}; }
    static int compare_keys(const SortKey& a, const SortKey& b) {
        return a.creature ? static_cast<int>(a.y - b.y) : -1;
    }
    // When every object is a creature and rows that differ differ by at least a pixel (and by
    // less than the int range), the compare is just "lower on the map": an order the sort may
    // use directly.
    template <class Entries> static bool keys_form_an_order(const Entries& entries) {
        std::vector<float> ys;
        ys.reserve(entries.size());
        for (const auto& e : entries) {
            if (!e.key.creature || !std::isfinite(e.key.y)) return false;
            ys.push_back(e.key.y);
        }
        std::sort(ys.begin(), ys.end());
        for (size_t i = 1; i < ys.size(); ++i)
            if (ys[i] != ys[i - 1] && !(ys[i] - ys[i - 1] >= 1.0f)) return false;
        return ys.empty() || ys.back() - ys.front() < 2147483648.0f;
    }
    static bool key_before(const SortKey& a, const SortKey& b) { return a.y < b.y; }
};

// A token of the token bar: 1 up, 2 right, 3 down, 4 left, 5 bridge.
struct tcommand : TObject {
    int kind = 0;
    std::shared_ptr<TObject> spare_ref;   // never set; not used
    int spare = 0;                        // not used
    int timed = 0;                        // 1: its placed command gets a limited lifetime
    int shown_kind = 0;                   // frame drawn for it in the bar
    float scale = 0.0f;                   // drawing scale in the bar
};
using tcommand_ref = std::shared_ptr<tcommand>;

// The goal record of one colour.
struct tlimit {
    int counter = 0;    // raised by saved, lowered by lost creatures
    int active = 0;     // 1 when the level has an OUT of this colour
    int done = 0;       // 1 once the counter has passed the level's goal
};

// ---------------------------------------------------------------------------------------------
// The tile map
// ---------------------------------------------------------------------------------------------

// map_width x map_height x map_layers cells, stored flat with the layer varying fastest, then the
// row, then the column. Empty until the first level is loaded.
extern std::vector<tmappa> map_cells;
extern int map_width;           // 20 until a level is loaded
extern int map_height;          // 20
extern int map_layers;          // 2
extern int map_pixel_width;     // extent of the used part of the map, in pixels
extern int map_pixel_height;
extern int minimap_needed;      // 1 when the used part is wider than 640 or higher than 480

// True when map_cells holds a whole map of the current sizes (false before the first level).
bool map_loaded();
// True when (x, y) names a cell of the loaded map.
bool map_in_bounds(int x, int y);
// The cell (x, y, layer); the caller makes sure it lies on the loaded map (map_in_bounds).
tmappa& map_cell(int x, int y, int layer);
// The layer-0 tile of (x, y), or 0 (a hole) for a cell off the map or before the first level.
int floor_tile(int x, int y);

// ---------------------------------------------------------------------------------------------
// Run-long tables
// ---------------------------------------------------------------------------------------------

// Step tables of the directions 1 up, 2 right, 3 down, 4 left; index 0 holds 0.
extern int dir_dx[5];
extern int dir_dy[5];

// The goal records of the colours 0 white, 1 blue, 2 red, 3 green, 4 yellow.
extern tlimit tlimit_table[5];

// ---------------------------------------------------------------------------------------------
// Object lists
// ---------------------------------------------------------------------------------------------

extern TListRef<tentity> entity_list;       // every map object, in update and drawing order
extern TListRef<tentity> generator_list;    // kind 1
extern TListRef<tentity> out_list;          // kind 2
extern TListRef<tentity> teleporter_list;   // kind 3
extern TListRef<tentity> trigger_list;      // kind 4
extern TListRef<tentity> special_list;      // kinds 5 to 8
extern TListRef<tentity> creature_list;     // kind 100
extern TListRef<tentity> placed_list;       // kind 200
extern TListRef<tcommand> command_list;     // the tokens of the token bar, in bar order

// Start-up: the nine lists as new empty lists, in declaration order.
void create_world_lists();
// The eight map-object lists as new empty lists (the resets replace them; tokens stay).
void create_object_lists();
// Start-up: the direction tables.
void create_direction_tables();
// Start-up: five new goal records.
void create_tlimit_table();

// ---------------------------------------------------------------------------------------------
// Placement in entity_list
// ---------------------------------------------------------------------------------------------
// Generators, OUTs, triggers and creatures are appended. Teleporters, kinds 5 to 8 and placed
// commands go next to the most recent OUT, so they are drawn above the OUTs and beneath anything
// appended later.

extern tentity_link last_out_link;  // entity_list link of the most recently made OUT
extern tentity_link insert_cursor;  // the link behind which the next such object goes
extern tentity_link saved_cursor;   // link of the most recently placed permanent command
extern int last_placed_timed;       // 1 when the newest placed command is a timed one

// When last_out_link is null, looks for the last OUT in entity_list and records its link (it stays
// null when the level has no OUT).
void find_last_out_link();
// Inserts behind insert_cursor, or behind last_out_link when there is no cursor; the cursor then
// names the new link, which is returned. With neither it inserts nothing and returns null.
tentity_link insert_near_out(const tentity_ref& object);
// A loader-made teleporter: directly behind last_out_link even when a cursor is set; the cursor
// then names the new link. Returns null (nothing inserted) when no OUT is recorded.
tentity_link insert_behind_out(const tentity_ref& object);
// Bookkeeping of a newly placed command: last_placed_timed, and saved_cursor for a permanent one.
void note_placed_command(const tentity& command);
// A timed placed command that the object walk removes: insert_cursor goes to the link in front of
// it, then to saved_cursor when the newest placed command is a permanent one. Call before unlinking.
void move_cursors_for_expired_command(const tentity& command);
// Before a link leaves entity_list: a cursor naming it moves to the link in front of it.
void release_cursors_from(const tentity_link& link);
// Takes an object out of its kind list and entity_list (cursors kept valid) and clears both of its
// link fields. Harmless for an object in no list.
void unlink_entity(tentity& object);
// Takes every placed command standing on cell (x, y) out of placed_list and entity_list (a new
// object made on the cell, an OUT moved onto it). The commands' other fields stay as they are.
void remove_placed_commands_on(int x, int y);

// ---------------------------------------------------------------------------------------------
// Level-state globals
// ---------------------------------------------------------------------------------------------

extern int current_level;           // 1; level n is "maps/" + n + ".map"
extern int lives;                   // 3
extern int score;                   // 0
extern int creature_count;          // creatures alive on the map
extern int creature_cap;            // 150 per generator
extern int exit_reached;            // 1 once a centred creature stood on an OUT; the cap applies then
extern int creatures_spawned;
extern int creatures_lost;
extern int start_counter;           // start value of every active colour counter
extern int level_goal;              // value a colour's counter must exceed
extern int goal_count;              // colours with an OUT in the level
extern int level_complete;
extern int paint_mode;              // 1 while the painting goal is on
extern int painted_count;
extern int floor_cell_count;        // non-empty cells of layer 0
extern int glyph_mode;
extern int glyph_total;
extern int glyphs_taken;
extern int glyph_done;
extern int darkness_mode;
extern int token_spawn_time;        // clock value
extern int token_spawn_interval;    // 3000 ms
extern int token_max;               // 7
extern tcommand_ref held_token;     // token held by the pointer
extern int bar_refresh_time;        // clock value
extern int bar_refresh_interval;    // 2000 ms
extern int charge_points;
extern int level_start_time;        // clock value
extern std::string tileset_name;    // "back_1"
extern int tile_size;               // 64
extern float wander_factor;         // 1.0
extern int completed_level_max;     // 1, from the world file
extern int completed_level_min;     // 0, from the world file

// What play keeps from frame to frame: the view, the pause and event clocks, the levels since the
// last bonus game, the accelerator and the time of the last level completed.
extern int scroll_x;                // map scroll offset, 0 or negative after the clamps
extern int scroll_y;
extern int pause_left_time;         // clock value when the pause screen was last left
extern int event_timer;             // clock value of the last random map event
extern int bonus_counter;           // levels completed since the last bonus game (0..4)
extern int accelerator_charges;     // uses left of the accelerator button
extern int level_time;              // duration of the level just completed, ms
