#include "screens/profiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/worlds.h"
#include "platform/file.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "screens/main_menu.h"
#include "services/display.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "services/user_files.h"
#include "widgets/menu.h"
#include "widgets/text.h"
#include "world/model.h"

bool profile_screen_open = false;

namespace {

constexpr int max_name_length = 23;
constexpr int unreadable_profile_line = 60;   // the language file's line telling so
constexpr int page_line = 63;
constexpr int menu_top = 100;          // the profile buttons' column starts here

}  // namespace

std::string draw_name_input(const std::string& text, int x, int y) {
    gfx_set_blend(3);
    gfx_set_color(64, 64, 64);
    gfx_set_alpha(0.5);
    gfx_fill_rect(x - 16, y - 4, gfx_width() - x - 128, 32);
    gfx_set_color(225, 225, 255);
    gfx_set_alpha(1.0);
    draw_text(text + ">", x, y, 0, 1);
    gfx_set_alpha(1.0);
    gfx_set_color(255, 255, 255);
    return "";
}

namespace {

// The profile names of "user/": every entry holding ".user", cut before its first ".user".
std::vector<std::string> list_profiles() {
    std::vector<std::string> names;
    TDirListingRef dir = file_dir_open(profile_folder());
    if (!dir) return names;
    int n = 0;
    for (std::string entry = file_dir_next(dir); !entry.empty(); entry = file_dir_next(dir)) {
        int at = str_find(entry, profile_ending, 1);
        if (at == 0) continue;
        std::string name = entry.substr(0, at - 1);
        // A name that could not be loaded or saved would leave the player in another profile.
        if (!profile_name_is_safe(name)) {
            write_log("USER: skipped " + entry);
            continue;
        }
        ++n;
        write_log("USER: " + str_from_int(n) + " " + entry);
        names.push_back(name);
    }
    file_dir_close(dir);
    return names;
}

// One typed character of a new name; Enter finishes the name.
void take_typed_character(int code, std::string& text, int& entry_mode) {
    if (snd_is_playing(click_channel) == 0) snd_play(click_sound, click_channel);
    if (code == 13) {
        // A name of blanks, or none at all, would make a profile with no visible name: Enter
        // waits for a real one.
        if (text.find_first_not_of(' ') != std::string::npos) entry_mode = 2;
    } else if (code == 8) {
        if (!text.empty()) text.pop_back();
    } else if (code >= 32 && code <= 126) {
        if (text.size() >= max_name_length) {
            snd_play(click_x_sound, click_channel);
            return;
        }
        // The name becomes a file name inside "user/": characters that would lead out of the
        // folder or that a file name cannot hold are never taken, nor a second dot in a row.
        static const std::string refused = "/\\:*?\"<>|";
        if (refused.find(static_cast<char>(code)) != std::string::npos) return;
        if (code == '.' && !text.empty() && text.back() == '.') return;
        text += str_upper_ascii(std::string(1, static_cast<char>(code)));
    }
}

// The profile buttons. As many as fit go in one column; from the number on that would push CREATE
// and BACK off the screen, they come a page at a time, with a button that shows the page and turns
// to the next, and room kept for a name typed meanwhile.
struct ProfilePages {
    const std::vector<std::string>& names;
    std::vector<std::string> typed;   // names typed on this visit, the newest first
    size_t per_page = 0;
    size_t count = 1;
    size_t page = 0;

    explicit ProfilePages(const std::vector<std::string>& listed) : names(listed)
    {
        const TImageRef strip = rt_handle_resolve(menu_image);
        const int row = strip && img_height(strip) > 0 ? img_height(strip) : 32;
        const size_t rows = static_cast<size_t>(std::max(screen_height - menu_top, 0) / row);
        per_page = names.size();
        if (names.size() + 2 > rows) {
            per_page = rows > 5 ? rows - 4 : 1;
            count = (names.size() + per_page - 1) / per_page;
        }
    }

    // Every button of the current page, CREATE and BACK.
    void fill(tmenu& menu) const
    {
        for (const std::string& name : typed) menu.add_item(name, "PLAY_" + name, nullptr, 0);
        for (size_t i = page * per_page; i < names.size() && i < (page + 1) * per_page; ++i)
            menu.add_item(names[i], "PLAY_" + names[i], nullptr, 0);
        if (count > 1) {
            // A short last page keeps the buttons below in their rows: blank rows, drawn as
            // nothing and answering no click.
            for (size_t i = names.size(); i < (page + 1) * per_page; ++i)
                menu.add_item("", "", nullptr, 0)->set_frames(-1, -1);
            tmenu_ref turn = menu.add_item(lang_text[page_line] + " " + str_from_int(static_cast<int>(page + 1)) + "/" +
                                               str_from_int(static_cast<int>(count)),
                                           "PAGE", nullptr, 0);
            turn->set_colors(128, 255, 128, 60, 128, 60);
        }
        tmenu_ref create = menu.add_item(lang_text[31], "CREATE", nullptr, 0);
        create->set_colors(128, 255, 128, 60, 128, 60);
        tmenu_ref back = menu.add_item(lang_text[16], "BACK", main_menu, 0);
        back->set_colors(128, 255, 128, 60, 128, 60);
    }

    void turn(tmenu& menu)
    {
        page = (page + 1) % count;
        if (menu.entries) list_clear(*menu.entries);
        fill(menu);
    }
};

}  // namespace

int profile_screen() {
    struct OpenWhileRunning {
        OpenWhileRunning() { profile_screen_open = true; }
        ~OpenWhileRunning() { profile_screen_open = false; }
    } open_while_running;
    font_select(font_small);
    TImageRef background = img_load_strip("gfx/sfondo.png", 64, 64, 0, 4, 2);
    gfx_set_clear_color(255, 255, 255);
    float offset = 0.0f;

    // The folder is listed and every profile read once per visit.
    const std::vector<std::string> names = list_profiles();
    for (const std::string& name : names) load_profile(name);
    tmenu_ref menu = create_menu(screen_center_x - 70, menu_top, menu_image, 0, 1);
    ProfilePages pages(names);
    pages.fill(*menu);
    menu->make_current();

    int entry_mode = 0;
    std::string text;
    for (;;) {
        offset += 0.5f;
        gfx_set_color(255, 255, 255);
        gfx_set_blend(2);
        gfx_set_scale(1, 1);
        gfx_set_alpha(1.0);
        img_tile(background, offset, 0, 1);

        gfx_set_blend(3);
        draw_text(lang_text[32], 0, 10, 1, 1);
        run_current_menu();

        if (entry_mode == 1) {
            int code = inp_next_char();
            if (code > 0) take_typed_character(code, text, entry_mode);
            draw_name_input(text, 200, 400);
        }
        if (entry_mode == 2) {
            menu->add_item(text, "PLAY_" + text, nullptr, 1);
            pages.typed.insert(pages.typed.begin(), text);
            entry_mode = 0;
        }
        if (menu_command == "PAGE") pages.turn(*menu);
        if (menu_command == "CREATE") {
            entry_mode = 1;
            text = "";
            score = 0;
            charge_points = 0;
            game_completed = 0;
            current_level = 1;
            world_level_counter = current_level % 10;
            current_world = 0;
            set_world_from_level();
        }
        if (menu_command == "BACK") {
            clear_menus();
            return -1;
        }

        gfx_set_blend(1);
        img_draw(rt_handle_resolve(hand_image), inp_pointer_x(), inp_pointer_y(), 1);
        gfx_flip(-1);
        if (snd_is_playing(music_channel) == 0) play_music(0);

        if (menu_command.compare(0, 4, "PLAY") == 0) {
            if (load_profile(menu_command.size() > 5 ? menu_command.substr(5) : "") != 0) {
                // The file cannot be read: the player is told, and the one before stays.
                show_message_box(120, 120, {lang_text[unreadable_profile_line]}, 2500, 0);
                entry_mode = 0;
                text = "";
                continue;
            }
            if (current_level < completed_level_min) game_completed = 0;
            if (current_level > completed_level_max) game_completed = 0;
            if (game_completed == 1) {
                show_message_box(120, 120, {lang_text[44], lang_text[45], lang_text[46]}, 2500, 0);
                entry_mode = 0;
                text = "";
            } else {
                if (current_level / 10 != current_world) set_world_from_level();
                bonus_counter = current_level % 5;
                clear_menus();
                return 0;
            }
        }
    }
}
