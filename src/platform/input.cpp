// Polled keyboard and mouse, fed by SDL's event queue. The game never sees events: it asks for held
// states and press counts, and every question first empties the queue, so a busy wait that only
// asks questions still sees the world change.
#include "platform/input.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>

#include "platform/display_internal.h"
#include "platform/gfx.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "platform/testmode.h"

namespace {

constexpr int button_slots = 4;    // 1 left, 2 right, 3 middle (0 unused)
constexpr int key_slots = 256;     // key codes are Latin-1 character codes

// A press and its release can both arrive between two frames (a touchpad tap, a quick click or
// key); the game, which looks at held states once a frame, would never see it. So a button or key
// that went down reads as held, whatever it does meanwhile, for one frame that looks at it from
// the press on: to the end of the frame it came in, when that frame had not looked at it before
// the press came; otherwise (a step of the frame that looks earlier missed it, or nothing looked)
// to the end of the next frame. A press acts once a frame, so a tap acts in one frame only.
// A busy wait presents nothing and so never reaches that end: its polls (inp_wait_step) end the
// latches it has read, and any other wait sees a latch give way once it has been read this long.
constexpr int latch_read_limit_ms = 100;
// A tap acts where it was made: once the pointer has moved further than this from where the
// button came up, the button's latch ends.
constexpr int latch_pointer_slack = 4;

struct Latch {
    bool on = false;
    bool whole_frame = false;      // set at a present: the next frame sees it from its start
    int first_read_ms = 0;
    bool read = false;             // looked at since the release
    bool late = false;             // came after the frame had looked at its button or key
    bool seen = false;             // looked at since the press, held or not
    bool released = false;         // a button's release, and where the pointer was then
    int release_x = 0, release_y = 0;
};

struct InputState {
    int pointer_x = 0, pointer_y = 0;
    bool button_held[button_slots] = {};
    int button_clicks[button_slots] = {};
    Latch button_latch[button_slots];
    bool button_looked[button_slots] = {};   // looked at in this frame
    bool key_held[key_slots] = {};
    int key_presses[key_slots] = {};
    Latch key_latch[key_slots];
    bool key_looked[key_slots] = {};
    std::deque<int> typed;
    bool close_requested = false;
    bool suspended = false;
    // The two halves of "suspended", as the window reports them.
    bool focus_lost = false;
    bool minimised = false;
};

InputState input;

// Our key code for an SDL key, 0 for keys the game has no code for.
int key_code(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_SPACE: return 32;
    default: break;
    }
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int>(key);
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<int>(key - SDLK_a + 'A');
    return 0;
}

// Our button number for an SDL button, 0 for the others.
int button_number(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

void feed_window_point(int x, int y) {
    gfx_map_window_point(x, y);
    inp_feed_pointer(x, y);
}

void update_suspended() {
    bool now = input.focus_lost || input.minimised;
    if (now != input.suspended) inp_feed_suspended(now);
}

void handle_event(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        inp_feed_close_request();
        return;
    }
    // Under a script the input is the script's alone, whatever the real window receives.
    if (testmode_scripted_input()) return;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        feed_window_point(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        feed_window_point(e.button.x, e.button.y);
        if (int b = button_number(e.button.button)) inp_feed_button(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int code = key_code(e.key.keysym.sym);
        if (!code) break;
        if (!e.key.repeat) {
            inp_feed_key(code, e.type == SDL_KEYDOWN);
        } else if (e.type == SDL_KEYDOWN && (code == 13 || code == 8)) {
            // A repeat neither holds nor presses a key, but a held Backspace keeps deleting.
            input.typed.push_back(code);
        }
        break;
    }
    case SDL_TEXTINPUT:
        inp_feed_text(str_utf8_to_latin1(e.text.text));
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: inp_feed_close_request(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input.focus_lost = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: input.focus_lost = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: input.minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: input.minimised = false; break;
        default: break;
        }
        update_suspended();
        break;
    default:
        break;
    }
}

bool valid_button(int b) { return b >= 1 && b < button_slots; }
bool valid_key(int code) { return code > 0 && code < key_slots; }

void latch_press(Latch& latch, bool late) {
    latch = Latch{};
    latch.on = true;
    latch.late = late;
}

// Held, or released but still latched by a press this frame or the last.
bool held_or_latched(bool held, Latch& latch, bool& looked) {
    looked = true;
    if (latch.on) latch.seen = true;
    if (held) return true;
    if (!latch.on) return false;
    const int now = sys_time_ms();
    if (!latch.read) {
        latch.read = true;
        latch.first_read_ms = now;
    } else if (now - latch.first_read_ms > latch_read_limit_ms) {
        latch.on = false;
    }
    return latch.on;
}

void end_latch_frame(Latch& latch) {
    if (!latch.on) return;
    if (latch.whole_frame || (latch.seen && !latch.late))
        latch.on = false;
    else
        latch.whole_frame = true;
}

}  // namespace

void inp_pump_events() {
    // A termination is acted on at the next present; a busy wait for a release must not hold it up.
    if (sys_termination_requested()) {
        for (int b = 0; b < button_slots; ++b) {
            input.button_held[b] = false;
            input.button_latch[b] = Latch{};
        }
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
}

int inp_pointer_x() {
    inp_pump_events();
    return input.pointer_x;
}

int inp_pointer_y() {
    inp_pump_events();
    return input.pointer_y;
}

int inp_button_held(int button) {
    inp_pump_events();
    if (!valid_button(button)) return 0;
    return held_or_latched(input.button_held[button], input.button_latch[button], input.button_looked[button]) ? 1 : 0;
}

int inp_button_clicks(int button) {
    inp_pump_events();
    if (!valid_button(button)) return 0;
    int n = input.button_clicks[button];
    input.button_clicks[button] = 0;
    return n;
}

int inp_key_held(int code) {
    inp_pump_events();
    if (!valid_key(code)) return 0;
    return held_or_latched(input.key_held[code], input.key_latch[code], input.key_looked[code]) ? 1 : 0;
}

int inp_key_presses(int code) {
    inp_pump_events();
    if (!valid_key(code)) return 0;
    int n = input.key_presses[code];
    input.key_presses[code] = 0;
    return n;
}

int inp_next_char() {
    inp_pump_events();
    if (input.typed.empty()) return 0;
    int c = input.typed.front();
    input.typed.pop_front();
    return c;
}

void inp_clear_keys() {
    inp_pump_events();
    for (int i = 0; i < key_slots; ++i) {
        input.key_held[i] = false;
        input.key_presses[i] = 0;
        input.key_latch[i] = Latch{};
    }
    input.typed.clear();
}

void inp_clear_mouse() {
    inp_pump_events();
    for (int i = 0; i < button_slots; ++i) {
        input.button_held[i] = false;
        input.button_clicks[i] = 0;
        input.button_latch[i] = Latch{};
    }
}

// Nothing is drawn meanwhile. The press that ends the wait is used up, held state included, so that
// it does not go on to act in the frame that follows. A close request ends the wait too (and stays
// set for the game to read), and so do a termination signal and a test script with no line left,
// which could never click.
void inp_wait_click() {
    for (;;) {
        inp_pump_events();
        for (int b = 1; b < button_slots; ++b) {
            if (input.button_clicks[b] > 0) {
                inp_clear_mouse();
                return;
            }
        }
        if (input.close_requested || sys_termination_requested()) return;
        if (testmode_active()) {
            if (testmode_script_done()) return;
            testmode_idle_frame();
        } else {
            sys_sleep_ms(5);
        }
    }
}

void inp_wait_step() {
    // A poll counts as a frame for the latches too: a quick press the wait has read (and so seen)
    // ends here once released, so the wait for its release ends at once rather than after the
    // latch's time limit. Presses the wait never looked at stay latched for the frame to come.
    for (Latch& latch : input.button_latch)
        if (latch.read) latch.on = false;
    for (Latch& latch : input.key_latch)
        if (latch.read) latch.on = false;
    if (!testmode_active()) return;
    testmode_idle_frame();
    if (!testmode_script_done()) return;
    for (int b = 1; b < button_slots; ++b)
        if (input.button_held[b]) inp_feed_button(b, false);
}

void inp_hide_pointer() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

// The game reads the new position at once; the system pointer follows where there is a window.
void inp_move_pointer(int x, int y) {
    inp_feed_pointer(x, y);
    SDL_Window* window = gfx_sdl_window();
    if (!window || testmode_scripted_input() || gfx_width() <= 0 || gfx_height() <= 0) return;
    // Display pixels to window coordinates: the display is scaled to fit and centred (the inverse
    // of gfx_map_window_point; a window of the display's size maps one to one).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    double sx = static_cast<double>(ww) / gfx_width(), sy = static_cast<double>(wh) / gfx_height();
    double s = sx < sy ? sx : sy;
    double ox = (ww - gfx_width() * s) / 2, oy = (wh - gfx_height() * s) / 2;
    SDL_WarpMouseInWindow(window, static_cast<int>(ox + x * s), static_cast<int>(oy + y * s));
}

void inp_feed_pointer(int x, int y) {
    input.pointer_x = x;
    input.pointer_y = y;
    for (Latch& latch : input.button_latch) {
        if (latch.on && latch.released &&
            (std::abs(x - latch.release_x) > latch_pointer_slack || std::abs(y - latch.release_y) > latch_pointer_slack))
            latch.on = false;
    }
}

void inp_feed_button(int button, bool down) {
    if (!valid_button(button)) return;
    input.button_held[button] = down;
    Latch& latch = input.button_latch[button];
    if (!down) {
        latch.released = true;
        latch.release_x = input.pointer_x;
        latch.release_y = input.pointer_y;
        return;
    }
    ++input.button_clicks[button];
    latch_press(latch, input.button_looked[button]);
}

void inp_feed_key(int code, bool down) {
    if (!valid_key(code)) return;
    input.key_held[code] = down;
    if (!down) return;
    ++input.key_presses[code];
    latch_press(input.key_latch[code], input.key_looked[code]);
    // Enter and Backspace type a character too; every other key types through text input.
    if (code == 13 || code == 8) input.typed.push_back(code);
}

void inp_feed_text(const std::string& latin1) {
    // Printable characters only: control codes (C0, DEL, C1) come from keys, not from typing.
    for (unsigned char c : latin1)
        if (c >= 32 && c != 127 && !(c >= 128 && c < 160)) input.typed.push_back(c);
}

void inp_feed_close_request() { input.close_requested = true; }

void inp_feed_suspended(bool suspended) {
    input.suspended = suspended;
    if (!suspended) return;
    for (int i = 0; i < button_slots; ++i) {
        input.button_held[i] = false;
        input.button_latch[i] = Latch{};
    }
}

void inp_end_frame() {
    for (Latch& latch : input.button_latch) end_latch_frame(latch);
    for (Latch& latch : input.key_latch) end_latch_frame(latch);
    for (bool& looked : input.button_looked) looked = false;
    for (bool& looked : input.key_looked) looked = false;
}

bool inp_take_close_request() {
    bool was = input.close_requested;
    input.close_requested = false;
    return was;
}

bool inp_suspended() { return input.suspended; }
