#pragma once
// The start screen (after the language menu and the logo splash).

// Runs the splash, then the start screen until START, then the full-screen switch. Returns 0.
int start_screen();
