#pragma once
// Worlds: every ten levels share a background picture and a music track.

// Counts one completed level; every tenth moves to the next world. Returns 0.
int advance_world();
