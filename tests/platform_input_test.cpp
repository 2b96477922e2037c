// Polled input: press counts that reset when read, clears that reset held states, key repeat,
// typed characters, the window signals, the click wait, and SDL events through the pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/input.h"
#include "platform/sys.h"
#include "platform/testmode.h"

namespace {

class PlatformInput : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        reset();
    }
    void TearDown() override {
        reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    static void reset() {
        inp_clear_keys();
        inp_clear_mouse();
        sys_close_requested();
        inp_feed_suspended(false);
    }
    static void push_key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    static void push_button(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void push_text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // Two frames end: a press from before them no longer counts as held once released.
    static void frames_pass() {
        inp_end_frame();
        inp_end_frame();
    }
    static std::string typed() {
        std::string s;
        while (int c = inp_next_char()) s += static_cast<char>(c);
        return s;
    }
};

}  // namespace

TEST_F(PlatformInput, ClicksCountPressesAndResetWhenRead) {
    inp_feed_button(1, true);
    inp_feed_button(1, false);
    inp_feed_button(1, true);
    inp_feed_button(2, true);
    EXPECT_EQ(inp_button_held(1), 1);
    EXPECT_EQ(inp_button_clicks(1), 2);
    EXPECT_EQ(inp_button_clicks(1), 0);
    EXPECT_EQ(inp_button_held(1), 1);   // reading the count leaves the held state
    EXPECT_EQ(inp_button_clicks(2), 1);
    inp_feed_button(1, false);
    frames_pass();
    EXPECT_EQ(inp_button_held(1), 0);
    EXPECT_EQ(inp_button_clicks(0), 0);
    EXPECT_EQ(inp_button_held(7), 0);
}

TEST_F(PlatformInput, ClearsForgetHeldStatesUntilANewPress) {
    inp_feed_button(1, true);
    inp_feed_key(27, true);
    inp_clear_mouse();
    EXPECT_EQ(inp_button_held(1), 0);
    EXPECT_EQ(inp_button_clicks(1), 0);
    EXPECT_EQ(inp_key_held(27), 1);     // the mouse clear leaves the keys
    inp_clear_keys();
    EXPECT_EQ(inp_key_held(27), 0);
    EXPECT_EQ(inp_key_presses(27), 0);

    // Escape still physically down: the system's repeats neither hold nor press it again.
    push_key(SDLK_ESCAPE, true, true);
    push_key(SDLK_ESCAPE, true, true);
    EXPECT_EQ(inp_key_held(27), 0);
    EXPECT_EQ(inp_key_presses(27), 0);
    // Released and pressed anew: that counts.
    push_key(SDLK_ESCAPE, false);
    push_key(SDLK_ESCAPE, true);
    EXPECT_EQ(inp_key_held(27), 1);
    EXPECT_EQ(inp_key_presses(27), 1);
    EXPECT_EQ(inp_key_presses(27), 0);
}

TEST_F(PlatformInput, APressReleasedBeforeTheFrameLooksStillReadsAsHeldForThatFrame) {
    // Came in before a present (frame boundary), released at once: held for the whole next frame,
    // however often it is read, and no longer after it. The press counts are not touched.
    inp_feed_button(1, true);
    inp_feed_button(1, false);
    inp_feed_key(27, true);
    inp_feed_key(27, false);
    inp_end_frame();
    EXPECT_EQ(inp_button_held(1), 1);
    EXPECT_EQ(inp_button_held(1), 1);
    EXPECT_EQ(inp_key_held(27), 1);
    EXPECT_EQ(inp_button_clicks(1), 1);
    EXPECT_EQ(inp_key_presses(27), 1);
    inp_end_frame();
    EXPECT_EQ(inp_button_held(1), 0);
    EXPECT_EQ(inp_key_held(27), 0);

    // Came in during a frame, after the game may already have looked: held to the end of the next.
    push_button(SDL_BUTTON_LEFT, true, 10, 10);
    push_button(SDL_BUTTON_LEFT, false, 10, 10);
    EXPECT_EQ(inp_button_held(1), 1);
    inp_end_frame();
    EXPECT_EQ(inp_button_held(1), 1);
    inp_end_frame();
    EXPECT_EQ(inp_button_held(1), 0);

    // A button still down stays held across frames; the clears and a suspend drop the latch.
    inp_feed_button(3, true);
    frames_pass();
    EXPECT_EQ(inp_button_held(3), 1);
    inp_feed_button(1, true);
    inp_feed_button(1, false);
    inp_clear_mouse();
    EXPECT_EQ(inp_button_held(1), 0);
    inp_feed_key(13, true);
    inp_feed_key(13, false);
    inp_clear_keys();
    EXPECT_EQ(inp_key_held(13), 0);
    inp_feed_button(2, true);
    inp_feed_button(2, false);
    inp_feed_suspended(true);
    EXPECT_EQ(inp_button_held(2), 0);
}

TEST_F(PlatformInput, APressActsInOneFrameOnly) {
    // Each case: what happens in the frame of the press, then the frames after it. A frame here is
    // its looks at the button (the pump of the first brings in what came since the last present)
    // and its end; the case lists what the frame's looks read.
    struct Case {
        const char* what;
        bool looked_before;   // the frame looked at the button before the press came in
        bool release_in_frame;
        std::vector<int> held;   // what the looks read in this frame and the two after it
    };
    const Case cases[] = {
        // A tap between two frames, pumped by the frame's first look: that frame only.
        {"tap before the frame's first look", false, true, {1, 0, 0}},
        // Down for one frame, released before the next looks: that frame only.
        {"one-frame press", false, false, {1, 0, 0}},
        // A tap that came after the frame had looked: the next frame sees it too, so that the
        // step that looked first is not left without it.
        {"tap after a look", true, true, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        frames_pass();
        if (c.looked_before) {
            EXPECT_EQ(inp_button_held(1), 0);
        }
        push_button(SDL_BUTTON_LEFT, true, 10, 10);
        if (c.release_in_frame) push_button(SDL_BUTTON_LEFT, false, 10, 10);
        std::vector<int> held;
        for (int frame = 0; frame < 3; ++frame) {
            held.push_back(inp_button_held(1));
            EXPECT_EQ(inp_button_held(1), held.back()) << "every look of a frame reads the same";
            if (frame == 0 && !c.release_in_frame) push_button(SDL_BUTTON_LEFT, false, 10, 10);
            inp_pump_events();   // as the present does before it ends the frame
            inp_end_frame();
        }
        EXPECT_EQ(held, c.held);
    }
}

TEST_F(PlatformInput, AReleasedButtonsLatchEndsWhenThePointerMovesAway) {
    // A tap counts where it was made: a move of the pointer after the release ends its latch, a
    // small one does not; a key's latch has nothing to do with the pointer.
    struct Case { int to_x, to_y, held; };
    for (const Case c : {Case{10, 10, 1}, Case{13, 7, 1}, Case{15, 10, 0}, Case{10, 300, 0}}) {
        reset();
        frames_pass();
        EXPECT_EQ(inp_button_held(1), 0);   // looked before the tap, which then lasts a frame more
        inp_feed_pointer(10, 10);
        inp_feed_button(1, true);
        inp_feed_button(1, false);
        inp_feed_key(27, true);
        inp_feed_key(27, false);
        inp_end_frame();
        inp_feed_pointer(c.to_x, c.to_y);
        EXPECT_EQ(inp_button_held(1), c.held) << c.to_x << "," << c.to_y;
        EXPECT_EQ(inp_key_held(27), 1);
    }
    // A button still down follows the pointer: its press is held wherever it goes.
    reset();
    inp_feed_pointer(10, 10);
    inp_feed_button(1, true);
    inp_feed_pointer(300, 300);
    inp_end_frame();
    EXPECT_EQ(inp_button_held(1), 1);
}

TEST_F(PlatformInput, ABusyWaitsPollEndsTheLatchOfAQuickPressItHasRead) {
    // The right-button drag waits for the release: a quick right tap ends it at the next poll,
    // while a left tap the wait never looked at stays held for the frame to come.
    inp_feed_button(2, true);
    inp_feed_button(2, false);
    inp_feed_button(1, true);
    inp_feed_button(1, false);
    EXPECT_EQ(inp_button_held(2), 1);
    inp_wait_step();
    EXPECT_EQ(inp_button_held(2), 0);
    EXPECT_EQ(inp_button_held(1), 1);
    // A button really held stays held through the polls.
    inp_feed_button(3, true);
    EXPECT_EQ(inp_button_held(3), 1);
    inp_wait_step();
    EXPECT_EQ(inp_button_held(3), 1);
}

TEST_F(PlatformInput, ABusyWaitThatPresentsNothingSeesTheLatchEndAfterAWhile) {
    // A wait that reads the held state over and over with neither a present nor a poll through
    // inp_wait_step: the latch of a quick press still gives way 100 ms after it was first read.
    setenv("QUILLIMO_TEST_CLOCK", "1", 1);
    testmode_init();
    inp_feed_button(2, true);
    inp_feed_button(2, false);
    EXPECT_EQ(inp_button_held(2), 1);
    testmode_advance_clock(100);
    EXPECT_EQ(inp_button_held(2), 1);
    testmode_advance_clock(1);
    EXPECT_EQ(inp_button_held(2), 0);
    unsetenv("QUILLIMO_TEST_CLOCK");
    testmode_init();
}

TEST_F(PlatformInput, KeysMapToTheirCodes) {
    struct Case { SDL_Keycode key; int code; };
    const Case cases[] = {{SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8},
                          {SDLK_TAB, 9}, {SDLK_SPACE, 32}, {SDLK_a, 'A'}, {SDLK_z, 'Z'}, {SDLK_0, '0'}, {SDLK_9, '9'}};
    for (const Case& c : cases) {
        push_key(c.key, true);
        EXPECT_EQ(inp_key_held(c.code), 1) << c.code;
        EXPECT_EQ(inp_key_presses(c.code), 1) << c.code;
        push_key(c.key, false);
        inp_pump_events();
        frames_pass();
        EXPECT_EQ(inp_key_held(c.code), 0) << c.code;
    }
    push_key(SDLK_LSHIFT, true);   // no code of ours: nothing happens
    EXPECT_EQ(typed(), "\r\r\b");  // Enter (twice) and Backspace typed characters; nothing else did
}

TEST_F(PlatformInput, TypedCharactersAreLatin1InOrder) {
    push_text("Ab");
    push_key(SDLK_BACKSPACE, true);
    push_key(SDLK_BACKSPACE, true, true);   // a held Backspace keeps deleting
    push_text("\xc3\xa9\xe2\x82\xac");      // e acute, euro sign
    push_key(SDLK_RETURN, true);
    push_key(SDLK_ESCAPE, true);            // types nothing
    EXPECT_EQ(typed(), "Ab\b\b\xe9?\r");
    EXPECT_EQ(inp_next_char(), 0);

    inp_feed_text(std::string("x\x01\x7f\x85\xa0y", 6));   // control codes are not typing
    EXPECT_EQ(typed(), "x\xa0y");
    inp_feed_text("lost");
    inp_clear_keys();
    EXPECT_EQ(inp_next_char(), 0);
}

TEST_F(PlatformInput, PumpedMouseEventsMoveThePointerAndPressButtons) {
    push_button(SDL_BUTTON_RIGHT, true, 100, 50);   // no display: window pixels are display pixels
    EXPECT_EQ(inp_pointer_x(), 100);
    EXPECT_EQ(inp_pointer_y(), 50);
    EXPECT_EQ(inp_button_held(2), 1);
    push_button(SDL_BUTTON_RIGHT, false, 101, 52);
    push_button(SDL_BUTTON_MIDDLE, true, 101, 52);
    EXPECT_EQ(inp_button_clicks(2), 1);
    frames_pass();
    EXPECT_EQ(inp_button_held(2), 0);
    EXPECT_EQ(inp_button_held(3), 1);
    EXPECT_EQ(inp_pointer_y(), 52);
    inp_move_pointer(320, 240);
    EXPECT_EQ(inp_pointer_x(), 320);
    EXPECT_EQ(inp_pointer_y(), 240);
}

TEST_F(PlatformInput, WindowSignals) {
    EXPECT_EQ(sys_close_requested(), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(sys_close_requested(), 1);
    EXPECT_EQ(sys_close_requested(), 0);   // cleared by reading it

    // Losing the focus suspends and lets go of the buttons; getting it back resumes.
    inp_feed_button(1, true);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    EXPECT_EQ(sys_is_suspended(), 1);
    EXPECT_EQ(inp_button_held(1), 0);
    focus.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    EXPECT_EQ(sys_is_suspended(), 1);      // still minimised
    focus.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&focus);
    EXPECT_EQ(sys_is_suspended(), 0);
}

TEST_F(PlatformInput, WaitClickConsumesItsPressAndEndsOnACloseRequest) {
    inp_feed_button(2, true);
    inp_wait_click();
    EXPECT_EQ(inp_button_clicks(2), 0);
    EXPECT_EQ(inp_button_held(2), 0);

    push_button(SDL_BUTTON_LEFT, true, 5, 5);   // a press waiting in the event queue
    inp_wait_click();
    EXPECT_EQ(inp_button_clicks(1), 0);

    inp_feed_close_request();
    inp_wait_click();                           // returns without a click
    EXPECT_EQ(sys_close_requested(), 1);        // and leaves the request for the game
}
