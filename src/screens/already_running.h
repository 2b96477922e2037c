#pragma once
// A second copy of the game started on a player's folder that a running copy holds (a double
// click, a second desktop session): it says so in its own window, in every language the game has,
// and ends with exit code 0, having written nothing, so that the copy that quits last cannot
// overwrite the other's progress.

// The line of every language file that says so.
constexpr int already_running_line = 62;

// Shows the message until a click, a close request or five seconds, then ends the process with
// exit code 0. Needs the display; never returns.
[[noreturn]] void show_already_running();
