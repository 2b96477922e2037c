#pragma once
// Polled keyboard and mouse. Every query first handles the pending window events. Press counts reset
// when read; the clears reset held states too (a held button or key reads 0 until a new press);
// key repeat is ignored. A button or key that went down reads as held, even when it was released
// at once, for one frame that looks at it from the press on (the one its press came in, or the
// next), so that no press is missed and none acts twice; a released button's latch ends once the
// pointer moves away from where it came up. Buttons: 1 left, 2 right, 3 middle. Key codes: 27 Escape, 13 Enter,
// 8 Backspace, 9 Tab, 32 space, '0'..'9', 'A'..'Z' (letters by their upper-case code).
#include <string>

void inp_pump_events();                  // handles pending window events (also called by gfx_flip)
int inp_pointer_x();                     // in display pixels
int inp_pointer_y();
int inp_button_held(int button);
int inp_button_clicks(int button);
int inp_key_held(int code);
int inp_key_presses(int code);
int inp_next_char();                     // the next typed Latin-1 character (13 Enter, 8 Backspace), 0 when none
void inp_clear_keys();                   // key held states, key press counts and typed characters
void inp_clear_mouse();                  // button held states and click counts
void inp_wait_click();                   // waits for a press of any button, pumping events; consumes it
// One poll of a busy wait that presents nothing (the right-button drag). A quick press the wait
// has already read no longer counts as held once released. In the test mode the poll also counts
// as a frame, so script lines (a release) can arrive, and once the script has no line left every
// button is released, since no line could release it any more.
void inp_wait_step();
void inp_hide_pointer();
void inp_move_pointer(int x, int y);

// Fed by the event pump (and by the test mode's script).
void inp_feed_pointer(int x, int y);
void inp_feed_button(int button, bool down);
void inp_feed_key(int code, bool down);
void inp_feed_text(const std::string& latin1);
void inp_feed_close_request();
void inp_feed_suspended(bool suspended);   // a suspend also releases the buttons
// The end of a frame, called by every present once the frame's events are in: presses of the
// frame before stop counting as held.
void inp_end_frame();

// The window signals the pump collects, read through sys_close_requested and sys_is_suspended.
bool inp_take_close_request();           // true once per request
bool inp_suspended();
