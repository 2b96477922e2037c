#pragma once
// Fading pictures and the timed notices shown in turn.
//
// A fade draws its picture once per update at an alpha that moves by a fixed step, optionally
// taking a sound channel's volume along, until the alpha passes its target. Notices are lines of
// text shown one after the other, each for its own time, cycling for ever; each fades out over
// 100 drawings from the start of its turn.
#include <array>
#include <memory>
#include <string>

#include "platform/list.h"
#include "platform/object.h"
#include "platform/sound.h"

struct tfade : TObject {
    int image = 0;                      // image handle; 0 none. The fade does not release it.
    float alpha = 0.0f;
    float alpha_step = -0.01f;          // added on every update
    float target_alpha = 1.0f;
    int direction = 1;                  // 0 fade in (ends above the target), else fade out (below)
    float x = 0.0f;                     // where the picture is drawn
    float y = 0.0f;
    std::array<float, 8> spare_floats{0, 0, 0, 0, 1.0f, 1.0f, 0, 0};
    int finished = 0;
    int mode = 0;                       // 0 plain fade, 1 blinds
    int blinds = 10;                    // bars of the blinds mode
    std::array<int, 3> colour{0, 0, 0};
    int blend = 3;
    int blinds_ready = 0;               // the blinds mode has measured its bars
    int bar_spacing = 0;                // screen height / blinds, measured on the first update
    int steps = 0;                      // the n of the last fade_in or fade_out
    TSoundChannelRef channel;           // follows the fade's volume, or null
    float volume = 0.0f;                // kept within 0 .. 1
    float volume_step = 0.0f;

    void set_blinds(int n);
    void set_alpha_step(float new_alpha, float step);
    // Alpha 0 up to 1 by 100 / n per update (about n / 100 updates, not n milliseconds).
    void fade_in(int n);
    // Alpha 1 down to 0 by 100 / n per update.
    void fade_out(int n);
    // Only after fade_in or fade_out: the channel's volume starts at `start_volume` and moves by
    // 100 / n per update with the alpha.
    void fade_channel(const TSoundChannelRef& sound_channel, float start_volume);
    void set_fade_color(int red, int green, int blue);
    // Steps the fade and draws it; 1 once it has ended (nothing is drawn then), else 0.
    int update_fade();
};
using tfade_ref = std::shared_ptr<tfade>;

struct tnotice : TObject {
    int show_ms = 0;                    // length of a turn
    std::string text;
    int start_ms = 0;                   // clock when the current turn began
    int current_ms = 0;                 // length of the current turn
    float alpha = 0.0f;                 // 1 at the start of a turn, -0.01 per drawing
    int x = 0;                          // the fixed position
    int y = 0;
    int fixed = 1;                      // 0: placed by the caller of draw_notices
    int spare = 0;                      // stored, not read

    void set_notice_position(int new_x, int new_y);
    // x or y -1 centres that way on the screen, unless the notice is fixed.
    void draw_notice(int at_x, int at_y);
};
using tnotice_ref = std::shared_ptr<tnotice>;

extern TListRef<tfade> fade_list;       // the fades of the current screen
extern TListRef<tnotice> notice_list;   // the notices, shown one after the other
extern TLink<tnotice> current_notice_link;   // the notice being shown
extern TLink<tnotice> last_notice_link;      // the notice added last

// A fade of `image` (an image handle) in white, alpha 1 down to target 0, appended to fade_list.
tfade_ref create_fade(int image, int mode);
// Drops every fade's picture and channel and empties fade_list.
void clear_fades();
// Updates every fade in list order; the result of the last one (0 for none).
int update_fades();

// Empties notice_list.
void clear_notices();
// A notice of `text` shown `ms` per turn, its turn starting now, fixed at (x, y) unless x or y is
// -1. Showing starts again from the first notice of the list.
tnotice_ref add_notice(const std::string& text, int ms, int spare, int x, int y);
// Draws the current notice at (x, y) and moves on to the next once its turn is over.
void draw_notices(int x, int y);
