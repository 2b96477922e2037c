/*
 * Plays the tutorial in a loop of its own, from a text file read once into a vector of fixed
 * length. Each frame takes the keyword on the current line, finds the page that starts there and
 * draws it again. The page record links the steps: the finder fills in the line range and picture
 * numbers, the drawing reads them, and a click uses the last line to work out where reading goes
 * on. The current line stays put until a click moves it.
 */
#include "screens/tutorial.h"

#include "platform/file.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "services/display.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "widgets/fades_notices.h"
#include "widgets/text.h"

namespace {

constexpr int escape_key = 27;
constexpr int notice_ms = 2000;
constexpr int background_frame = 3;
constexpr int first_text_y = 50;
constexpr int line_height = 20;
constexpr int picture_row_y = 240;
constexpr int end_text_y = 350;
// Past the last line that can hold anything; the loop stops there.
constexpr int last_line_guard = tutorial_max_lines - 1;
constexpr int finished_line = 204;

bool is_keyword_line(const std::string& line) {
    return !line.empty() && line[0] == '*';
}

bool ends_page(const std::string& line) {
    return line.compare(0, 9, "*END_PAGE") == 0;
}

void add_notices(std::initializer_list<int> texts) {
    for (int index : texts) add_notice(lang_text[index], notice_ms, 1, -1, -1);
}

void draw_page(const std::vector<std::string>& lines, const ttutorial_page& page,
               const TImageRef& pictures) {
    gfx_set_color(255, 255, 255);
    for (int i = page.first; i <= page.last; ++i) {
        // A picture line keeps its row empty.
        if (!is_keyword_line(lines[i]))
            draw_text(lines[i], 0, first_text_y + line_height * (i - page.first), 1, 1);
    }
    gfx_set_color(255, 255, 255);
    const int count = static_cast<int>(page.pictures.size());
    for (int j = 0; j < count; ++j) {
        const int frame = page.pictures[j];
        // A number outside the strip keeps its place in the row but shows nothing.
        if (frame <= 0 || frame > tutorial_picture_count) continue;
        img_draw(pictures, tutorial_picture_x(count, j), picture_row_y, frame);
    }
    gfx_set_color(0, 0, 0);
    draw_text(lang_text[29], 0, screen_height - 70, 1, 0);
}

}  // namespace

std::string tutorial_keyword(const std::string& line) {
    if (!is_keyword_line(line)) return "";
    const size_t colon = line.find(':');
    // In "*IMAGE:3" the colon is at index 6, so five characters from index 1 give "IMAGE". Index 0
    // holds the "*", so colon - 1 cannot wrap around.
    return line.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
}

std::string tutorial_value(const std::string& line) {
    const size_t colon = line.find(':');
    return colon == std::string::npos ? "" : line.substr(colon + 1);
}

bool read_tutorial_file(const std::string& path, std::vector<std::string>& lines) {
    // Sized before the file is opened, so a short or missing file still leaves every index below
    // 200 valid.
    lines.assign(tutorial_max_lines, "");
    // tutorial_max_lines lines of at most a screen's width of text.
    TByteStreamRef file = file_open_read(path, 128 * 1024);
    if (!file) return false;
    for (int i = 0; i < tutorial_max_lines && file_at_end(file) == 0; ++i) lines[i] = file_read_line(file);
    file_close(file);
    return true;
}

bool find_tutorial_page(const std::vector<std::string>& lines, int start_line, ttutorial_page& page) {
    const int count = static_cast<int>(lines.size());
    // Clears the result of the previous search; the search is repeated in each frame and would
    // otherwise pile up the picture numbers.
    page = ttutorial_page{};
    page.first = start_line + 1;
    int end = -1;
    for (int i = page.first; i < count; ++i) {
        if (ends_page(lines[i])) {
            end = i;
            break;
        }
    }
    if (end < 0) return false;
    page.last = end - 1;
    for (int i = page.first; i <= page.last; ++i) {
        if (!is_keyword_line(lines[i])) continue;
        if (static_cast<int>(page.pictures.size()) >= tutorial_max_pictures) break;
        page.pictures.push_back(str_to_int(tutorial_value(lines[i])));
    }
    return true;
}

// Pictures stand 80 pixels apart, and each further one moves the row's start 40 to the left. On a
// 640 wide display three pictures get x = 320 - 120 + 16 = 216, then 296 and 376.
int tutorial_picture_x(int count, int j) {
    return gfx_width() / 2 - 40 * count + 16 + 80 * j;
}

int run_tutorial() {
    std::vector<std::string> lines;
    if (!read_tutorial_file("game/tutorial." + language_code + ".txt", lines)) return 0;

    TImageRef background = img_load_strip("gfx/sfondo.png", 64, 64, 0, 4, 2);
    clear_notices();
    add_notices({22, 28, 10, 4, 5, 6});
    TImageRef pictures = img_load_strip("gfx/tutorial.png", 64, 64, 0, 16, 2);
    gfx_set_clear_color(247, 234, 179);

    int current_line = 0;
    int page_shown = 0;
    int end_reached = 0;
    int background_offset = 0;
    ttutorial_page page;

    do {
        ++background_offset;
        gfx_set_color(255, 255, 255);
        gfx_set_blend(2);
        gfx_set_scale(1, 1);
        gfx_set_alpha(1);
        img_tile(background, background_offset, 0, background_frame);
        gfx_set_blend(3);

        bool page_found = false;
        const std::string keyword =
            current_line < tutorial_max_lines ? tutorial_keyword(lines[current_line]) : "";
        if (keyword == "END_FILE") end_reached = 1;
        if (keyword == "START_PAGE") page_found = find_tutorial_page(lines, current_line, page);

        if (page_found) {
            draw_page(lines, page, pictures);
            page_shown = 1;
        }
        draw_notices(-1, screen_height - 30);

        if (page_shown == 1 && inp_button_clicks(1) != 0) {
            current_line = page.last + 2;
            page_shown = 0;
        }
        // A page's click clears page_shown before the "*END_FILE" line can become current, so the
        // two click tests never run in the same frame.
        if (end_reached == 1) {
            draw_text(lang_text[30], 0, end_text_y, 1, 1);
            if (inp_button_clicks(1) != 0) current_line = finished_line;
        }

        gfx_flip(-1);
        if (snd_is_playing(music_channel) == 0) snd_play(world_music, music_channel);
    } while (inp_key_held(escape_key) == 0 && current_line < last_line_guard);

    gfx_set_clear_color(255, 255, 255);
    pictures.reset();
    clear_notices();
    add_notices({10, 4, 5, 6});
    return 0;
}
