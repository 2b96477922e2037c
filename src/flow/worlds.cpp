#include "flow/worlds.h"

#include <string>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "world/model.h"

int current_world = 0;
int world_level_counter = 0;

namespace {

const std::string fallback_picture = "gfx/world_0.png";
const std::string fallback_music = "music/o_t1.ogg";

std::string world_picture_name(int world) {
    return "world_" + str_from_int(world) + ".png";
}

// The world's music, or the first world's track when that world has none of its own.
TSoundClipRef load_world_music(int world) {
    TSoundClipRef music = snd_load("music/o_t" + str_from_int(world) + ".ogg", 0);
    if (!music) music = snd_load(fallback_music, 0);
    return music;
}

int load_background(const std::string& path) {
    return rt_handle_acquire(img_load(path, -1));
}

// The old world goes first, so that two worlds' pictures and music are never held at once.
void release_background() {
    rt_handle_release(background_image);
    background_image = 0;
}

}  // namespace

int set_world_from_level() {
    release_background();
    world_music = nullptr;
    sys_collect_garbage();

    current_world = current_level / 10;
    world_music = load_world_music(current_world);
    background_image = load_background("gfx/" + world_picture_name(current_world));
    if (background_image == 0) {
        background_image = load_background(fallback_picture);
        write_log("Errore con background!!!");
    }
    // Whatever plays on music_channel goes on; the new music is heard from the next play_music(1).
    return 0;
}

int advance_world() {
    world_level_counter += 1;
    if (world_level_counter < 10) return 0;

    world_level_counter = 0;
    current_world += 1;
    // Worlds 0 to 9 form a ring; a world of 10 or more (from a profile at level 100 or above)
    // also starts over at 0.
    if (current_world >= 10) current_world = 0;

    release_background();
    snd_stop_channel(music_channel);
    world_music = nullptr;
    gfx_flip(-1);

    write_log("GC     :" + str_from_int(sys_collect_garbage()));
    write_log("Memoria: " + str_from_int(sys_managed_bytes()));
    write_log("Carica nuovo background");

    world_music = load_world_music(current_world);
    // Straight onto the channel at its current volume; music_track stays as it was.
    snd_play(world_music, music_channel);
    write_log("Cambia Background world: " + str_from_int(current_world));

    const std::string name = world_picture_name(current_world);
    write_log("Loading file : " + name);
    background_image = load_background("gfx/" + name);
    if (background_image == 0) {
        background_image = load_background(fallback_picture);
        write_log("Errore con background!!! -> " + name);
        write_log("Probably: Not enough ram - sorry");
    }
    if (background_image != 0) write_log("Loaded Background " + name);
    write_log("Memoria: " + str_from_int(sys_managed_bytes()));
    return 0;
}
