#include "screens/main_loop.h"

#include "flow/game_flow.h"
#include "flow/play_frame.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/sys.h"
#include "screens/celebration.h"
#include "screens/main_menu.h"
#include "screens/pause.h"
#include "screens/profiles.h"
#include "services/settings.h"
#include "services/sound_pool.h"

void main_loop_pass() {
    switch (game_state) {
    case 3:  // main menu
        build_main_menu();
        main_menu_loop();
        if (snd_is_playing(music_channel) == 0) play_music(0);
        break;
    case 2:  // pause
        build_pause_menu();
        pause_screen();
        save_profile(player_name);
        sys_collect_garbage();
        inp_clear_keys();
        break;
    case 5:  // no further level file
        game_complete_screen();
        save_profile(player_name);
        game_completed = 1;
        if (snd_is_playing(music_channel) == 0) play_music(0);
        break;
    case 1:
        play_frame();
        break;
    default:
        break;
    }

    // Both signals are read on every pass so that neither stays pending; a close request opens
    // the pause screen rather than ending the program.
    if (sys_is_suspended() == 1) pause_game();
    if (sys_close_requested() == 1) pause_game();
    gfx_flip(flip_mode);
    sync_frame();
}

void run_main_loop() {
    for (;;) main_loop_pass();
}

int sync_frame() {
    // Our own renderer draws at once, so there is nothing to wait for; the DirectX 7 one queues
    // its drawing and the lock returns only once the back buffer is really done.
    if (!gfx_driver_is_dx7(gfx_current_driver())) return 0;
    int result = gfx_lock_backbuffer(1);
    if (result == 0) gfx_unlock_backbuffer();
    return result;
}
