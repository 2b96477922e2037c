/*
 * Loads the pictures, sounds and fonts into global variables, mostly by walking two tables that
 * pair a global with its path. Pictures pass through the handle registry and end up as integers,
 * while sounds and fonts are kept as references. A failed table entry is logged and the walk goes
 * on, so one missing file does not stop the others. Decoding ahead is a separate step that reads
 * the same picture table but fills in no global, so the loading functions still have to run after
 * it.
 */
#include "services/resources.h"

#include "platform/handles.h"
#include "platform/image.h"
#include "platform/str.h"
#include "services/log.h"

int logo_image = 0;
int minimap_image = 0;
int base_image = 0;
int arrived_image = 0;
int shapes_image = 0;
int hand_image = 0;
int tileset_image = 0;
int player_image = 0;
int comandi_image = 0;
int commands_image = 0;
int background_image = 0;
int command_bar_image = 0;
int teleporter_image = 0;
int fx_image = 0;
int star_image = 0;
int accelerator_image = 0;
int smoke_image = 0;
int title_image = 0;
int other_image = 0;
int result_image = 0;
int enemy_image = 0;
int bonus_image = 0;
int parchment_image = 0;
int menu_image = 0;

TSoundClipRef title_song;
TSoundClipRef world_music;
TSoundClipRef go_sound;
TSoundClipRef failed_music;
TSoundClipRef applause_music;
TSoundClipRef gameover_music;
TSoundClipRef click_sound;
TSoundClipRef click_x_sound;
TSoundClipRef wrong_sound;
TSoundClipRef magic3_sound;
TSoundClipRef magic41_sound;
TSoundClipRef magic1_sound;
TSoundClipRef move_sound;
TSoundClipRef alarm_sound;
TSoundClipRef complete_sound;
TSoundClipRef destroy_sound;
TSoundClipRef accelerator_sound;
TSoundClipRef teleporter_sound;
TSoundClipRef glyph_sound;
TSoundClipRef sequence_ok_sound;

TGlyphFontRef font_small;
TGlyphFontRef font_large;

namespace {

// One start-up picture: a whole picture when cell_w is 0, otherwise a strip from cell 0.
struct PictureRow {
    // Receives the loader's result, including 0 when the load fails, so the global always reflects
    // the latest attempt.
    int* global;
    const char* path;
    // Also selects the loader: with 0 here the whole picture is loaded, and cell_h and frames are
    // not read.
    int cell_w;
    int cell_h;
    int frames;
    int flags;
};

// The board and screen pictures, in load order.
const PictureRow graphics_table[] = {
    {&base_image, "gfx/base2.png", 0, 0, 1, 6},
    {&arrived_image, "gfx/arrived.png", 64, 64, 6, 7},
    {&shapes_image, "gfx/shapes.png", 32, 32, 29, 7},
    {&hand_image, "gfx/hand.png", 64, 64, 4, 7},
    {&tileset_image, "gfx/back_1.png", 64, 64, 64, 7},
    {&player_image, "gfx/player21.png", 32, 32, 64, 7},
    {&comandi_image, "gfx/comandi.png", 64, 64, 16, 7},
    {&commands_image, "gfx/commands_644.png", 64, 64, 25, 7},
    {&background_image, "gfx/world_0.png", 0, 0, 1, -1},
    {&command_bar_image, "gfx/command_bar_45.png", 0, 0, 1, 7},
    {&teleporter_image, "gfx/teleporter.png", 64, 64, 12, 7},
    {&fx_image, "gfx/FX_GLOBAL.png", 64, 64, 16, 7},
    {&star_image, "gfx/star.png", 64, 64, 16, 7},
    {&accelerator_image, "gfx/accelerator.png", 64, 64, 16, 7},
    {&smoke_image, "gfx/smoke_1.png", 32, 32, 16, 7},
    {&title_image, "gfx/title23.png", 0, 0, 1, 7},
    {&other_image, "gfx/other.png", 128, 64, 2, 7},
    {&result_image, "gfx/result.png", 128, 128, 4, 7},
    {&enemy_image, "gfx/enemy_all.png", 64, 64, 48, 7},
    {&bonus_image, "gfx/bonus_12.png", 32, 64, 32, 7},
    {&parchment_image, "gfx/pergamena.png", 0, 0, 1, -1},
};

// Shared by the decoding ahead and the menu loader, so that both name the same file.
const char* const menu_strip_path = "gfx/menu1.png";

struct SoundRow {
    TSoundClipRef* global;
    const char* path;
};

// The start-up sounds, in load order.
const SoundRow sound_table[] = {
    {&title_song, "music/o_title_song.ogg"},
    {&world_music, "music/o_t1.ogg"},
    {&go_sound, "music/o_go.ogg"},
    {&failed_music, "music/O_failedLevel.ogg"},
    {&applause_music, "music/o_applause.ogg"},
    {&gameover_music, "music/o_gameover.ogg"},
    {&click_sound, "music/o_click.ogg"},
    {&click_x_sound, "music/o_click_X.ogg"},
    {&wrong_sound, "music/o_wrong.ogg"},
    {&magic3_sound, "music/o_magic_3.ogg"},
    {&magic41_sound, "music/o_magic_41.ogg"},
    {&magic1_sound, "music/o_magic_1.ogg"},
    {&move_sound, "music/o_move.ogg"},
    {&alarm_sound, "music/o_alarm.ogg"},
    {&complete_sound, "music/o_complete.ogg"},
    {&destroy_sound, "music/o_destroy.ogg"},
    {&accelerator_sound, "music/o_accelerator2.ogg"},
    {&teleporter_sound, "music/o_teleporter.ogg"},
    {&glyph_sound, "music/o_glifo.ogg"},
    {&sequence_ok_sound, "music/o_seq_ok.ogg"},
};

}  // namespace

int load_image_logged(const std::string& path, int flags) {
    // Handle 0 stands for a failed load, which is why the number alone is enough for the check
    // below.
    int handle = rt_handle_acquire(img_load(path, flags));
    if (handle == 0) write_log("IMAGE ERROR: " + path);
    return handle;
}

int load_anim_image_logged(const std::string& path, int cell_w, int cell_h, int first, int count, int flags) {
    int handle = rt_handle_acquire(img_load_strip(path, cell_w, cell_h, first, count, flags));
    if (handle == 0) write_log("IMAGE ERROR: " + path);
    return handle;
}

namespace {

// Hands the clip back even when it is null, so the caller stores the failure and the log line is
// the only other trace of it.
TSoundClipRef logged_sound(const TSoundClipRef& clip, const std::string& path) {
    if (!clip) write_log("SOUND: " + path + " Failed to load!");
    return clip;
}

}  // namespace

TSoundClipRef load_sound_logged(const std::string& path) {
    return logged_sound(snd_load(path, 0), path);
}

int load_graphics() {
    write_log("Loading gfx - start");
    for (const PictureRow& row : graphics_table) {
        if (row.cell_w == 0)
            *row.global = load_image_logged(row.path, row.flags);
        else
            *row.global = load_anim_image_logged(row.path, row.cell_w, row.cell_h, 0, row.frames, row.flags);
    }
    // Skipped when the load failed, since handle 0 has no picture whose origin could be moved.
    if (bonus_image != 0) img_center_handle(rt_handle_resolve(bonus_image));
    write_log("Loading gfx - finish");
    return 0;
}

// Collects its paths from the rows that load_graphics walks, so a picture added to the table is
// decoded ahead without a change here. The menu strip has no row and is added by hand.
void decode_graphics_ahead() {
    std::vector<std::string> paths;
    for (const PictureRow& row : graphics_table) paths.push_back(row.path);
    paths.push_back(menu_strip_path);
    img_decode_ahead(paths);
}

// Writes no log line of its own when the logo fails to load; logo_image being 0 is the only sign.
void load_logo_image() {
    logo_image = rt_handle_acquire(img_load_strip("incbin::logo.png", 128, 128, 0, 4, 7));
}

void create_minimap_image() {
    minimap_image = rt_handle_acquire(img_create(64, 64, 1, 10));
}

void load_startup_sounds() {
    std::vector<std::string> paths;
    for (const SoundRow& row : sound_table) paths.push_back(row.path);
    // Clip i must belong to path i, because the loop below pairs clips, table rows and log paths
    // by index alone. A new sound therefore needs only a new row, with its global and path
    // together.
    std::vector<TSoundClipRef> clips = snd_load_all(paths);
    // Decoded side by side; the log lines still come in the table's order.
    for (size_t i = 0; i < clips.size(); ++i) *sound_table[i].global = logged_sound(clips[i], paths[i]);
}

void load_menu_image() {
    menu_image = rt_handle_acquire(img_load_strip(menu_strip_path, 128, 32, 0, 14, -1));
    // Logged on success and failure alike; a value of 0 means that the strip did not load.
    write_log("Menu Image: " + str_from_int(menu_image));
}

void load_fonts() {
    font_small = font_load("gfx/zeroes.TTF", 18, 4);
    font_large = font_load("gfx/zeroes.TTF", 24, 4);
    // Without the small font the current font stays as it was; the large one is loaded but not
    // selected here.
    if (font_small) font_select(font_small);
}
