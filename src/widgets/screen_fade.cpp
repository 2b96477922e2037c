#include "widgets/screen_fade.h"

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "services/display.h"
#include "services/sound_pool.h"
#include "widgets/fades_notices.h"

int fade_out_screen() {
    grab_screen_pixmap();
    const int picture = rt_handle_acquire(img_load(screen_pixmap, -1));
    tfade_ref fade = create_fade(picture, 0);
    // 20 updates: the alpha and the music volume both fall by 0.05 per update.
    fade->fade_out(2000);
    fade->fade_channel(music_channel, music_volume);
    for (;;) {
        gfx_clear();
        const int finished = update_fades();
        gfx_flip(-1);
        if (finished == 1) break;
    }
    clear_fades();
    rt_handle_release(picture);
    // The music has played on throughout; it comes back at full volume.
    snd_set_volume(music_channel, music_volume);
    return 0;
}
