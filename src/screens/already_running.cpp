#include "screens/already_running.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/resources.h"
#include "services/texts.h"
#include "widgets/text.h"

namespace {

constexpr int shown_ms = 5000;

// No language is chosen yet: the line of every language file, each in its own language.
std::vector<std::string> message_lines() {
    std::vector<std::string> lines;
    for (const std::string& file : list_language_files()) {
        std::string table[100];
        if (read_text_table("game/" + file, table) && !table[already_running_line].empty())
            lines.push_back(table[already_running_line]);
    }
    if (lines.empty()) lines.push_back("Quillimo is already running.");
    return lines;
}

// A termination signal meanwhile ends this copy at once: there is nothing of its own to save.
void end_quietly() { sys_exit(0); }

}  // namespace

void show_already_running() {
    sys_set_termination_handler(end_quietly);
    const std::vector<std::string> lines = message_lines();
    for (const std::string& line : lines) std::fprintf(stderr, "Quillimo: %s\n", line.c_str());
    if (font_small) font_select(font_small);
    gfx_set_clear_color(255, 255, 255);
    const int until = sys_time_ms() + shown_ms;
    inp_clear_mouse();
    do {
        gfx_clear();
        gfx_set_blend(3);
        gfx_set_alpha(1.0);
        gfx_set_color(64, 64, 64);
        const int top = screen_center_y - 15 * static_cast<int>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) draw_text(lines[i], 0, top + 30 * static_cast<int>(i), 1, 0);
        gfx_flip(-1);
    } while (sys_time_ms() < until && inp_button_clicks(1) == 0 && sys_close_requested() == 0);
    sys_exit(0);
}
