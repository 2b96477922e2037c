#pragma once
// The quit sequence and the screen fade it shares with game over.

// Fades the last picture out with the music, then restores the music volume. Returns 0.
int fade_out_screen();
