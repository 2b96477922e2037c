#pragma once
// Shared inside the platform layer only: what the input pump and the window icon need of the open
// window.
struct SDL_Window;

SDL_Window* gfx_sdl_window();                   // null without a display
// Maps a window position (as SDL events give it) into display pixels (full screen keeps the
// display size as a letterboxed logical size).
void gfx_map_window_point(int& x, int& y);
// Gives the window the icon that gfx_set_window_icon set, if any (null window: nothing).
void gfx_apply_window_icon(SDL_Window* window);
