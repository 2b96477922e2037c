#pragma once
// The player's settings for the run: the game mode, the creature picture, the frame presentation
// and the frame rate. The main menu shows and sets them; the rules and the main loop read them.
// The volumes live with the sound (services/sound_pool.h).

extern int game_mode;       // 0 or 1; 1 at program start, not saved
extern int player_shape;    // creature picture: 0 "gfx/player21.png", 1 "gfx/player22.png"
extern int fps_choice;      // frame-rate option: 0 (30), 1 (60), 2 (100); goes with frame_divisor
extern int flip_mode;       // present mode: -1 paced, 0 at once, 1 vertical sync

void set_game_mode(int mode);
void set_player_shape(int shape);
// Frame-rate option 0, 1 or 2: the log line "FPS 30", "FPS 60" or "FPS 100" and the clock's
// milliseconds per movement step; any other choice changes nothing.
void set_frame_rate(int choice);
// The next present mode: -1, 0, 1, then -1 again.
void next_flip_mode();

// A volume as its slider shows it, in percent: the 32-bit volume widened before the product, so
// 0.7f shows as 69.
int volume_percent(float volume);
// A slider's percent as a volume.
float volume_from_percent(int percent);
