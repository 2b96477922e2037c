/*
 * Sets the level's goal, marks colours done and draws the goal panels, all over the shared
 * tlimit_table. new_out activates a colour's record and creature.cpp moves its counter;
 * set_level_goals loads only active records, so the OUTs must be in place before it runs.
 * draw_goal_bars calls update_goals itself, so drawing also changes goal state and can stop
 * generators.
 */
#include "world/goals.h"

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/sound.h"
#include "services/display.h"
#include "services/resources.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "world/level_format.h"
#include "world/model.h"

int alarm_played[5] = {0, 0, 0, 0, 0};

namespace {

constexpr int goal_min = 5;
constexpr int goal_max = 90;
constexpr int start_counter_min = 2;
constexpr int bar_full_width = 93;

}  // namespace

int set_level_goals() {
    const int level = current_level;
    // Early levels ask for more saves per level number, later ones fewer. Worked out wide, so
    // that no level number can overflow it.
    const long long per_level = level < 5 ? 4 : (level < 10 ? 3 : 2);
    // Equals level * (per_level - 1) + 1, so the goal drops where per_level does: level 4 gives 13
    // but level 5 gives 11, level 9 gives 19 but level 10 gives 11. Level 1 gives 4 and is raised
    // to 5.
    const long long goal = level * per_level - (level - 1LL);
    level_goal = goal > goal_max ? goal_max : goal < goal_min ? goal_min : static_cast<int>(goal);

    // The cast rounds down: a goal of 13 starts at 3, while a goal of 5 gives 1 and is raised to
    // 2.
    start_counter = static_cast<int>(static_cast<float>(level_goal) * 0.25f);
    if (start_counter < start_counter_min) start_counter = start_counter_min;

    for (tlimit& record : tlimit_table)
        if (record.active == 1) record.counter = start_counter;
    return 0;
}

int update_goals() {
    for (int colour = 0; colour < 5; ++colour) {
        tlimit& record = tlimit_table[colour];
        // The counter must pass the goal, so a goal of 13 needs 14. done is not taken back here,
        // so later losses leave the colour done and the sound is not repeated.
        if (record.active != 1 || record.counter <= level_goal || record.done != 0) continue;
        record.done = 1;
        if (game_mode == 0) {
            for (TListCursor<tentity> cur(*generator_list); auto generator = cur.next();)
                if (generator->param_b == colour) generator->state = 2;
        }
        play_sound(complete_sound, -1);
    }
    // These tests only lower level_complete, so they hold back a 1 that was set before this call.
    if (paint_mode == 1 && painted_count < floor_cell_count) level_complete = 0;
    if (glyph_mode == 1 && glyph_done == 0) level_complete = 0;
    return 0;
}

int level_failed() {
    for (const tlimit& record : tlimit_table)
        if (record.active == 1 && record.counter < 0) return 1;
    return 0;
}

int clear_tlimits() {
    for (tlimit& record : tlimit_table) record = tlimit{};
    return 0;
}

int draw_goal_bars() {
    update_goals();

    gfx_set_blend(3);
    gfx_set_color(255, 255, 255);
    const int low_mark = static_cast<int>(static_cast<float>(level_goal) * 0.1f + 1.0f);
    TImageRef panel = rt_handle_resolve(other_image);
    TImageRef icons = rt_handle_resolve(player_image);

    // The lowest active colour takes the rightmost panel.
    int panel_no = 0;
    for (int colour = 0; colour < 5; ++colour) {
        tlimit& record = tlimit_table[colour];
        if (record.active != 1) continue;
        const int x = screen_width - goal_panel_width * (panel_no + 1);
        img_draw(panel, x, 0, record.done);

        int r = 92, g = 148, b = 250;
        if (record.counter <= low_mark) {
            // A low counter flickers in a new shade of red every frame and sounds the alarm once.
            r = 200 + math_random_int(1, 50);
            g = 0;
            b = 0;
            if (alarm_played[colour] == 0) {
                snd_play(alarm_sound, alarm_channel);
                alarm_played[colour] = 1;
            }
        } else {
            alarm_played[colour] = 0;
        }

        // level_goal is 0 only before the first level's goals are set; the bar stays empty then.
        int width = 0;
        if (level_goal > 0) {
            // With 3 of 13 the bar is 21 pixels wide. A counter above the goal is cut to the full
            // width, and a negative one draws no bar.
            const float share = static_cast<float>(record.counter) / static_cast<float>(level_goal);
            width = static_cast<int>(share * static_cast<float>(bar_full_width));
        }
        if (width > bar_full_width) width = bar_full_width;
        if (record.done == 0 && width > 0) {
            gfx_set_color(r, g, b);
            gfx_fill_rect(x + 17, 8, width, 22);
        }

        gfx_set_color(255, 255, 255);
        img_draw(icons, x, 32, 40 + colour);
        panel_no += 1;
    }
    return 0;
}
