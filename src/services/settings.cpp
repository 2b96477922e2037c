/*
 * Holds the player's choices as plain globals, and passes the frame-rate choice on to the frame
 * clock as a divisor.
 */
#include "services/settings.h"

#include "services/frame_clock.h"
#include "services/log.h"

int game_mode = 1;
int player_shape = 0;
int fps_choice = 0;
int flip_mode = -1;

void set_game_mode(int mode) {
    game_mode = mode;
}

void set_player_shape(int shape) {
    player_shape = shape;
}

void set_frame_rate(int choice) {
    static const struct {
        const char* log_line;
        float divisor;
    } rates[] = {{"FPS 30", 30.0f}, {"FPS 60", 60.0f}, {"FPS 100", 100.0f}};
    // Must come before the log line and the divisor, as both index the three-entry table with
    // choice.
    if (choice < 0 || choice > 2) return;
    write_log(rates[choice].log_line);
    frame_clock_set_divisor(rates[choice].divisor);
    fps_choice = choice;
}

void next_flip_mode() {
    flip_mode += 1;
    if (flip_mode > 1) flip_mode = -1;
}

int volume_percent(float volume) {
    return static_cast<int>(static_cast<double>(volume) * 100.0);
}

float volume_from_percent(int percent) {
    // Dividing by 100.0 keeps the fraction: 50 gives 0.5, where whole-number division would give
    // 0.
    return static_cast<float>(percent / 100.0);
}
