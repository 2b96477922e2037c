// One replayed run. The level starts as the main menu's START begins a game at a profile's level;
// then every frame runs the play frame's own steps around its end-of-level decision, and the input
// of a move goes in through the platform's pointer and buttons, as a player's would:
//   take a token   the pointer on the token's bar slot and the left button pressed (one frame);
//   place it       the pointer on the cell and a left click (the next frame); a cell out of view is
//                  first brought into view with a right-button drag (one frame, then one frame for
//                  the view to settle);
//   accelerate     the left button pressed on the accelerator button (one frame, one charge).
// Each press is released at the start of the following frame. A box that opens during a frame (a
// hint, a goal box) is clicked away at once: the click comes with the first frame the box presents
// and the release with the next. A hint's time is taken off the level's timers by the game itself;
// a goal box keeps the game's clock running for its two frames, as it does for a player, but no
// play frame runs meanwhile, so the solution's times (play frames) do not count them. An action a
// box swallowed is tried again in the next frame.
#include "replay_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "flow/game_flow.h"
#include "flow/play_frame.h"
#include "flow/resets.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "platform/testmode.h"
#include "screens/startup.h"
#include "services/display.h"
#include "services/settings.h"
#include "widgets/effect_setup.h"
#include "widgets/fades_notices.h"
#include "widgets/text.h"
#include "world/board.h"
#include "world/goals.h"
#include "world/level_file.h"
#include "world/level_format.h"
#include "world/model.h"
#include "world/tokens.h"

namespace replay {

std::FILE* report = stdout;

namespace {

const char* const kind_names[] = {"?", "up", "right", "down", "left", "bridge"};
const char* const colour_names[] = {"white", "blue", "red", "green", "yellow"};

int frame_of_ms(int ms) { return (ms * frames_per_second + 999) / 1000; }

int saved_creatures() { return creatures_spawned - creatures_lost - creature_count; }

std::string bar_text() {
    std::string text;
    for (TListCursor<tcommand> cur(*command_list); auto token = cur.next();) {
        if (!text.empty()) text += ' ';
        text += kind_names[token->kind >= 1 && token->kind <= 5 ? token->kind : 0];
    }
    return text.empty() ? "empty" : text;
}

std::string counters_text() {
    std::ostringstream s;
    for (int colour = 0; colour < 5; ++colour) {
        const tlimit& record = tlimit_table[colour];
        if (record.active != 1) continue;
        s << colour_names[colour] << ' ' << record.counter << '/' << level_goal << (record.done ? " done" : "") << ", ";
    }
    s << "saved " << saved_creatures() << ", lost " << creatures_lost << ", walking " << creature_count;
    return s.str();
}

std::string move_text(const levelsrc::Move& m) {
    std::ostringstream s;
    s << "line " << m.line << ": ";
    if (m.type == levelsrc::Move::Accelerate)
        s << "accelerate " << m.time_ms / 1000.0;
    else
        s << "move " << m.time_ms / 1000.0 << ' ' << kind_names[m.kind] << ' ' << m.x << ' ' << m.y;
    return s.str();
}

// The input of one run: which move is under way, what this frame's press is for, and the clicks
// that close boxes.
class Player {
public:
    Player(const RunSpec& spec) : spec_(spec) {}

    // Before a frame: releases last frame's press and gives this frame's input.
    void before_frame(int frame);
    // After a frame: whether the press did what it was for.
    void after_frame(int frame);
    // A present or a poll inside the frame: a box waits for a click, or the drag for its release.
    void during_wait();

    bool in_frame = false;
    std::string error;
    int frame_ = 0;
    int moves_done = 0;

private:
    enum class Press { none, take, place, drag, accelerate };
    enum class Step { take, place, settle };

    const levelsrc::Move* current() const {
        if (!spec_.solution || next_ >= spec_.solution->moves.size()) return nullptr;
        return &spec_.solution->moves[next_];
    }
    void trace(int frame, const std::string& what) const {
        if (spec_.trace) std::fprintf(report, "%9s  %s\n", seconds_text(frame).c_str(), what.c_str());
    }
    void fail(const std::string& what) { error = move_text(*current()) + ": " + what; }
    // A move the player cannot make: an error, or with give_up the move is left out. A token the
    // cell refused stays in the pointer; the next take returns it to the bar.
    void cannot(int frame, const std::string& what) {
        if (!spec_.give_up) {
            fail(what);
            return;
        }
        trace(frame, move_text(*current()) + ": given up: " + what);
        ++next_;
        step_ = Step::take;
        earliest_ = frame + 1;
        due_frame_ = -1;
        drags_ = 0;
    }
    void press(int button, int x, int y) {
        inp_feed_pointer(x, y);
        inp_feed_button(button, true);
    }
    void move_done(int frame, const std::string& what) {
        trace(frame, what + "  (" + counters_text() + ")");
        ++next_;
        ++moves_done;
        step_ = Step::take;
        earliest_ = frame + 1;
        due_frame_ = -1;
        drags_ = 0;
    }
    bool find_click_point(const levelsrc::Move& m, int& x, int& y) const;
    void plan_drag(const levelsrc::Move& m);
    void plan_move(int frame, const levelsrc::Move& m);

    const RunSpec& spec_;
    size_t next_ = 0;
    int earliest_ = 0;      // a move never runs before the frame after the one above it
    int due_frame_ = -1;    // when the current move became due
    Step step_ = Step::take;
    Press press_ = Press::none;
    tcommand_ref wanted_;   // the token being taken
    int charges_before_ = 0;
    int drag_end_x_ = 0, drag_end_y_ = 0;
    int drags_ = 0;
    bool drag_released_ = false;
    bool box_seen_ = false;
    bool box_pressed_ = false;
};

// A point of the cell that a click reaches without scrolling the view or touching the token bar:
// inside the edge margins, above the bar's zone.
bool Player::find_click_point(const levelsrc::Move& m, int& x, int& y) const {
    const int left = m.x * 64 + scroll_x, top = m.y * 64 + scroll_y;
    x = std::clamp(left + 32, edge_margin, screen_width - edge_margin);
    y = std::clamp(top + 32, edge_margin, bar_zone_top);
    return x >= left && x < left + 64 && y >= top && y < top + 64;
}

// A right-button drag that moves the cell's centre toward the middle of the clickable part of the
// screen; both ends stay inside the edge margins.
void Player::plan_drag(const levelsrc::Move& m) {
    const int reach_x = screen_width - 2 * edge_margin - 2, reach_y = screen_height - 2 * edge_margin - 2;
    int dx = screen_width / 2 - (m.x * 64 + 32 + scroll_x);
    int dy = (edge_margin + bar_zone_top) / 2 - (m.y * 64 + 32 + scroll_y);
    dx = std::clamp(dx, -reach_x, reach_x);
    dy = std::clamp(dy, -reach_y, reach_y);
    const int start_x = screen_width / 2 - dx / 2, start_y = screen_height / 2 - dy / 2;
    drag_end_x_ = start_x + dx;
    drag_end_y_ = start_y + dy;
    press(2, start_x, start_y);
    press_ = Press::drag;
}

void Player::plan_move(int frame, const levelsrc::Move& m) {
    if (m.type == levelsrc::Move::Accelerate) {
        charges_before_ = accelerator_charges;
        press(1, (accelerator_left + accelerator_right) / 2, (button_row_top + screen_height - edge_margin) / 2);
        press_ = Press::accelerate;
        return;
    }
    if (step_ == Step::settle) {  // the view was dragged: its clamps act in this frame
        step_ = Step::place;
        return;
    }
    if (step_ == Step::take && held_token && held_token->kind == m.kind) step_ = Step::place;
    if (step_ == Step::take) {
        // As a player would, take a lasting token of the kind before a timed one, whose arrow
        // fades after a moment.
        int slot = 0, chosen_slot = -1;
        for (TListCursor<tcommand> cur(*command_list); auto token = cur.next(); ++slot) {
            if (token->kind != m.kind || (chosen_slot >= 0 && token->timed == 1)) continue;
            const bool lasting = token->timed != 1;
            if (chosen_slot < 0 || lasting) {
                wanted_ = token;
                chosen_slot = slot;
            }
            if (lasting) break;
        }
        if (chosen_slot >= 0) {
            press(1, bar_slot_left + bar_slot_width * chosen_slot + bar_slot_hit / 2,
                  (bar_zone_top + screen_height - edge_margin) / 2);
            press_ = Press::take;
            return;
        }
        if (frame - due_frame_ >= frame_of_ms(token_wait_ms))
            cannot(frame, std::string("no ") + kind_names[m.kind] + " token came into the bar within " +
                 std::to_string(token_wait_ms / 1000) + " s (bar: " + bar_text() + ")");
        return;
    }
    if (!held_token) {   // nothing but a click of ours can take it, so this is the replay's fault
        fail("the token taken from the bar went astray before it was placed");
        return;
    }
    int x = 0, y = 0;
    if (find_click_point(m, x, y)) {
        press(1, x, y);
        press_ = Press::place;
        return;
    }
    if (++drags_ > 8) {
        cannot(frame, "the cell cannot be dragged into view");
        return;
    }
    plan_drag(m);
}

void Player::before_frame(int frame) {
    frame_ = frame;
    for (int button : {1, 2})
        if (inp_button_held(button)) inp_feed_button(button, false);
    press_ = Press::none;
    box_seen_ = false;
    box_pressed_ = false;
    drag_released_ = false;
    ok_button_y = -1;
    const levelsrc::Move* m = current();
    if (!m || frame < std::max(earliest_, frame_of_ms(m->time_ms))) return;
    if (due_frame_ < 0) {
        due_frame_ = frame;
        trace(frame, move_text(*m) + " is due; bar: " + bar_text());
    }
    plan_move(frame, *m);
}

void Player::after_frame(int frame) {
    const levelsrc::Move* m = current();
    switch (press_) {
    case Press::none:
        break;
    case Press::take:
        if (held_token == wanted_) {
            trace(frame, std::string("took the ") + kind_names[m->kind] + " token");
            step_ = Step::place;
        }
        wanted_ = nullptr;
        break;
    case Press::place:
        if (!held_token) {
            move_done(frame, std::string("placed the ") + kind_names[m->kind] + " token on (" +
                                 std::to_string(m->x) + "," + std::to_string(m->y) + ")");
        } else if (!box_seen_) {
            cannot(frame, std::string("the cell refused the ") + kind_names[m->kind] +
                 " token (an arrow needs floor without a generator, OUT, teleporter, trigger or other "
                 "board object; a bridge needs a hole)");
        }
        break;
    case Press::drag:
        if (drag_released_) {
            trace(frame, "dragged the view toward (" + std::to_string(m->x) + "," + std::to_string(m->y) + ")");
            step_ = Step::settle;
        }
        break;
    case Press::accelerate:
        if (accelerator_charges < charges_before_)
            move_done(frame, "pressed the accelerator, " + std::to_string(accelerator_charges) + " charges left");
        else if (!box_seen_)
            cannot(frame, "the accelerator had no charge left");
        break;
    }
}

void Player::during_wait() {
    if (!in_frame) return;   // the replay's own present, or a reset's
    // The right button held: the drag's own wait (a box clears the buttons before it waits). The
    // pointer goes to the drag's end and the button comes up at once, its latch cleared with it,
    // so the wait ends at this poll.
    if (press_ == Press::drag && !drag_released_ && inp_button_held(2)) {
        inp_feed_pointer(drag_end_x_, drag_end_y_);
        inp_clear_mouse();
        drag_released_ = true;
        return;
    }
    box_seen_ = true;
    if (box_pressed_) {
        inp_feed_button(1, false);
        box_pressed_ = false;
        return;
    }
    // The OK button of a message box where it was drawn in this wait; a hint takes any click.
    if (ok_button_y >= 0)
        press(1, ok_button_x, ok_button_y + 16);
    else
        press(1, screen_center_x, screen_center_y);
    ok_button_y = -1;
    box_pressed_ = true;
    trace(frame_, "a box waits for a click: clicked it");
}

}  // namespace

uint32_t level_seed(int level, int k) {
    // splitmix64 of the pair: neighbouring levels and seed numbers give unrelated seeds.
    uint64_t z = (static_cast<uint64_t>(level) << 32 | static_cast<uint32_t>(k)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z) & 0x7fffffff;
}

std::string seconds_text(int frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", frames / double(frames_per_second));
    return text;
}

void start_headless_game() {
    // The game reports every picture and sound it cannot find, and the replay has none on purpose:
    // its own output goes to a copy of standard output, the game's to nowhere.
    std::fflush(stdout);
    std::fflush(stderr);
    report = fdopen(dup(1), "w");
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(null);
    platform_init_headless();
    notice_list = list_new<tnotice>();
    create_run_objects();
    open_display();
    measure_display();
    setup_effects();
}

RunResult run_level(const RunSpec& spec) {
    RunResult result;
    math_random_seed(static_cast<int>(spec.seed));
    set_game_mode(spec.mode);
    event_timer = sys_time_ms();

    // As START begins a game at the profile's level.
    if (start_level(level_begin::new_game, [&] { current_level = spec.level; }) != level_start::started) {
        result.why = level_file_path(spec.level) + " cannot be loaded";
        return result;
    }

    Player player(spec);
    testmode_set_frame_hook([&player] { player.during_wait(); });
    inp_feed_pointer(screen_center_x, screen_center_y);
    if (spec.trace)
        std::fprintf(report, "%9s  start: goal %d, %s; bar: %s\n", seconds_text(0).c_str(), level_goal,
                    counters_text().c_str(), bar_text().c_str());
    // The pass that started the game ends with a present, like every pass.
    gfx_flip(flip_mode);

    const int limit = frame_of_ms(spec.within_ms);
    int frame = 0;
    for (; frame < limit; ++frame) {
        player.before_frame(frame);
        if (!player.error.empty()) break;
        player.in_frame = true;
        play_frame_before_end();
        const level_end end = level_end_decision();
        if (end == level_end::none) play_frame_after_end();
        player.in_frame = false;
        if (end != level_end::none) {
            result.outcome = end == level_end::complete ? Outcome::complete : Outcome::failed;
            result.frames = frame + 1;
            if (end == level_end::failed) result.why = "the level failed: a counter fell below 0";
            if (spec.trace)
                std::fprintf(report, "%9s  level %s (%s)\n", seconds_text(frame + 1).c_str(),
                            end == level_end::complete ? "complete" : "failed", counters_text().c_str());
            break;
        }
        player.after_frame(frame);
        if (!player.error.empty()) break;
        if (spec.trace && frame > 0 && frame % (5 * frames_per_second) == 0)
            std::fprintf(report, "%9s  %s; bar: %s\n", seconds_text(frame).c_str(), counters_text().c_str(),
                        bar_text().c_str());
        gfx_flip(flip_mode);
    }
    testmode_set_frame_hook(nullptr);
    result.moves_done = player.moves_done;
    result.walking = creature_count;
    if (!player.error.empty()) {
        result.outcome = Outcome::error;
        result.frames = frame;
        result.why = player.error + " (at " + seconds_text(frame) + ")";
    } else if (frame >= limit) {
        result.outcome = Outcome::open;
        result.frames = limit;
        result.why = "not complete after " + seconds_text(limit) + " (" + counters_text() + ")";
    }
    if (spec.trace && result.outcome != Outcome::complete) std::fprintf(report, "%9s  %s\n", "", result.why.c_str());
    return result;
}

}  // namespace replay
