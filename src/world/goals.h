#pragma once
// The level's goals: each colour with an OUT has a counter that saved creatures raise and lost
// ones lower. A colour is done once its counter passes level_goal; the level is complete when
// every active colour is done and no paint or glyph goal is open, and it fails as soon as an
// active counter drops below zero.

// Per colour: 1 once the low-counter alarm has sounded, back to 0 when the counter recovers.
// Nothing else resets it, so it carries over into the next level.
extern int alarm_played[5];

// The goal and start value of current_level; loads every active counter. Returns 0.
int set_level_goals();
// Marks newly done colours (stopping their generators in game mode 0) and holds back
// level_complete while a paint or glyph goal is open. Returns 0.
int update_goals();
// 1 when some active colour's counter has dropped below 0 (done colours too), else 0.
int level_failed();
// Counter, active and done of all five records become 0. Returns 0.
int clear_tlimits();
// Updates the goals, then draws one panel per active colour at the top right. Returns 0.
int draw_goal_bars();
