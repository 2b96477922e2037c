#pragma once
// The screen fade that game over and the quit sequence share.

// Fades the back buffer's picture out to the clear colour in twenty presented frames while the
// music volume falls by 0.05 per frame, then restores the music volume. Returns 0.
int fade_out_screen();
