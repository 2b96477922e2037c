/*
 * Runs the two start-up screens, each in its own loop that draws, polls the input and presents
 * until it ends. The splash runs the language menu first, because its notices use the texts loaded
 * there. The menu reports through the shared menu_command, which holds the index of the chosen
 * file as text.
 */
#include "screens/language.h"

#include "platform/file.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "screens/quit.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "widgets/fades_notices.h"
#include "widgets/menu.h"

namespace {

// 1 x 256, black at the top and the bottom and blue 127 in the middle; stretched over the screen.
TImageRef make_gradient() {
    TImageRef gradient = img_create(1, 256, 1, -1);
    TPixmapRef pixels = img_lock_pixels(gradient, 0, false, true);
    for (int y = 0; y < 256; ++y) {
        // Rises from 0 to 127 at row 127, stays there for row 128 and falls back to 0 at row 255,
        // so it fits the pixel's lowest byte.
        uint32_t blue = y < 128 ? y : 255 - y;
        img_put_pixel(pixels, 0, y, 0xFF000000u | blue);
    }
    img_unlock_pixels(gradient, 0);
    return gradient;
}

void draw_pointer() {
    gfx_set_color(255, 255, 255);
    img_draw(rt_handle_resolve(hand_image), inp_pointer_x(), inp_pointer_y(), 1);
}

void keep_title_song_playing() {
    if (snd_is_playing(music_channel) == 0) snd_play(title_song, music_channel);
}

}  // namespace

int select_language() {
    std::vector<std::string> files = list_language_files();
    TImageRef gradient = make_gradient();

    int count = static_cast<int>(files.size());
    // Raised by half the menu's height at 32 pixels a row: 4 files on a 480-pixel screen start at
    // 240 - 64 = 176.
    tmenu_ref menu = create_menu(gfx_width() / 2 - 64, gfx_height() / 2 - (count * 32) / 2,
                                 menu_image, 0, 1);
    for (int i = 0; i < count; ++i) {
        const std::string& name = files[i];
        // Positions count from 1, hence the - 1: "english.lang" has its dot at 8, which leaves the
        // first 7 characters.
        std::string label = name.substr(0, str_find(name, ".lang", 1) - 1);
        menu->add_item(label, str_from_int(i), nullptr, 0);
    }
    inp_clear_keys();

    int choice = -1;
    while (choice == -1) {
        img_draw_stretched(gradient, 0, 0, gfx_width(), gfx_height(), 0);
        run_current_menu();
        if (!menu_command.empty()) choice = str_to_int(menu_command);
        draw_pointer();
        gfx_set_blend(3);
        keep_title_song_playing();
        if (sys_close_requested()) quit_game();
        gfx_flip(-1);
    }
    // Keys are our own numbers, but stay inside the list whatever the widget reports.
    if (choice >= 0 && choice < count) load_language(files[choice]);
    return 0;
}

int logo_splash() {
    select_language();
    gfx_set_clear_color(255, 255, 255);
    gfx_clear();

    TSoundChannelRef coin_channel = snd_new_channel();
    TSoundClipRef coin = snd_load("music/o_coin.ogg", 0);
    if (coin) snd_play(coin, coin_channel);

    clear_notices();
    add_notice(lang_text[0], 2000, 1, -1, -1);
    add_notice(lang_text[1], 2000, 1, -1, -1);

    int start = sys_time_ms();
    float alpha = 0.0f;
    float step = 0.006f;
    int x = gfx_width() / 2 - 64;
    int y = gfx_height() / 2 - 64;
    TImageRef logo = rt_handle_resolve(logo_image);
    for (;;) {
        gfx_clear();
        gfx_set_color(255, 255, 255);
        gfx_set_blend(3);
        gfx_set_alpha(alpha);
        img_draw(logo, x, y, 1);
        alpha = alpha + step;
        if (!(alpha < 1.0f)) step = -step;
        draw_notices(-1, gfx_height() - 100);
        gfx_flip(-1);
        // In this order, and the first that holds ends the splash without asking the others, so
        // a click does not also swallow a typed character.
        if (sys_time_ms() - start > 13000) break;
        if (inp_button_clicks(1) != 0) break;
        if (inp_next_char() != 0) break;
        // At 0.006 a frame the fade takes about 167 frames each way, so the 13 s limit matters
        // only below roughly 26 frames a second.
        if (alpha < 0.0f) break;
    }

    snd_stop_channel(coin_channel);
    // Drops leftover input, so the next screen does not take it as its own.
    inp_clear_keys();
    inp_clear_mouse();
    return 0;
}
