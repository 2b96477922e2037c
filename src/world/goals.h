#pragma once
// The level's goals: the per-colour counters, done, failed and complete.

// Per colour: 1 once the low-counter alarm has sounded.
extern int alarm_played[5];

// The goal and start value of the current level; loads every active counter. Returns 0.
int set_level_goals();
// 1 when some active colour's counter has dropped below 0, else 0.
int level_failed();
// Updates the goals, then draws one panel per active colour. Returns 0.
int draw_goal_bars();
