#pragma once
// The per-frame update and drawing of every map object.

// Draws and advances every map object by frame_step. Returns 0.
int update_entities();
