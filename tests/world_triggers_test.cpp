// Trigger actions on small levels built with the real constructors on a 10 x 8 floor map. Most
// cases press a trigger the way the creature step does (every action in array order); a few let
// real creatures walk onto it. The hint and the goal boxes get their closing click from a test
// script, so they return without a display.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "screens/language.h"
#include "services/display.h"
#include "world/bonus.h"
#include "world/triggers.h"
#include "world_play_fixture.h"

namespace {

// Pixel centre of a cell on one axis. Cells are 64 px wide, so burst(3) is 3 * 64 + 32 = 224.
// emitters() compares this value with the particle position exactly.
int burst(int cell) { return cell * 64 + 32; }

// One action: code and p0 to p4.
struct act {
    // Parameters left out are 0, so {2, 6, 6} has p2 to p4 at 0. What a parameter means depends on
    // the code: where an action names a cell, p0 and p1 are its x and y.
    int code, p0 = 0, p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

// Adds to PlayLevel the trigger effects and a saved copy of the level number and the lives,
// because the actions and boxes work on globals that would otherwise leak into the next test.
class Triggers : public PlayLevel {
protected:
    void SetUp() override {
        PlayLevel::SetUp();
        // Creates a template only where none exists yet. emitters() tells effects apart by
        // comparing these handles, and handles that were all null would compare equal.
        for (teffect_ref* fx : {&fx_trigger, &fx_magic_pick, &fx_magic_banner, &fx_token_added})
            if (!*fx) *fx = create_effect();
        clear_particles();
        darkness_mode = 0;
        saved_level_ = current_level;
        saved_lives_ = lives;
        screen_center_x = 320;
        screen_center_y = 240;
    }
    void TearDown() override {
        // Done here as well as in the test body, because a failed ASSERT leaves the body early and
        // the script setting would stay in the environment for later tests.
        unsetenv("QUILLIMO_SCRIPT");
        darkness_mode = paint_mode = painted_count = 0;
        current_level = saved_level_;
        lives = saved_lives_;
        PlayLevel::TearDown();
    }

    // Packs the actions into a temporary record, lets the real constructor build the trigger from
    // it and returns the newest entry of trigger_list. Later checks must read that entity, since
    // the record is local to this helper.
    static tentity_ref trigger(int x, int y, const std::vector<act>& actions) {
        auto record = std::make_shared<tentity>();
        for (const act& a : actions) {
            auto t = std::make_shared<tazione>();
            t->action = a.code;
            t->params = {a.p0, a.p1, a.p2, a.p3, a.p4};
            record->actions.push_back(t);
        }
        new_trigger(x, y, *record);
        return last_of(trigger_list);
    }

    // What a centred creature does to the trigger under it.
    static void press(tentity& t) {
        // The trigger's state is not looked at, so pressing a disabled trigger (state -1) still
        // runs each action whose code has not been set to 0.
        for (const tazione_ref& a : t.actions) run_trigger_action(t, *a);
    }

    // The codes as they stand now. An action that is used up reads 0 while a repeating one keeps
    // its number, so a list such as {2, 0, 0} shows which actions would act again.
    static std::vector<int> codes(const tentity& t) {
        std::vector<int> out;
        for (const tazione_ref& a : t.actions) out.push_back(a->action);
        return out;
    }

    // Matches both the effect and the exact position. The float comparison is exact because cell
    // centres are whole numbers that a float holds without rounding.
    static std::vector<tparticle_ref> emitters(const teffect_ref& fx, int x, int y) {
        std::vector<tparticle_ref> out;
        for (TListCursor<tparticle> cur(*particle_list); auto p = cur.next();)
            if (p->effect_template == fx && p->pos_x == float(x) && p->pos_y == float(y)) out.push_back(p);
        return out;
    }

    // Input for the boxes: a click on the OK button of a goal box (which also closes a hint box)
    // right after the first present. Should a box not close on it, the script ends the test
    // program instead of letting it hang.
    static void click_ok_soon() {
        // The process id keeps test programs that run at the same time from overwriting each
        // other's script.
        const auto path = std::filesystem::temp_directory_path() /
                          ("quillimo_triggers_" + std::to_string(getpid()) + ".txt");
        // The number at the start of each script line is a frame. The click at (320, 260) lies 20
        // px below the screen centre that SetUp puts at (320, 240), so the two have to change
        // together.
        std::ofstream(path) << "1 move 320 260\n1 press 1\n1 release 1\n600 end\n";
        setenv("QUILLIMO_SCRIPT", path.c_str(), 1);
        // The order matters: the file and the variable must exist before testmode_init() runs, and
        // the file is deleted only after it. The call also starts the frame count again, which the
        // box test reads afterwards.
        testmode_init();
        std::filesystem::remove(path);
    }

    int saved_level_ = 1;
    int saved_lives_ = 3;
};

// ---- every code, pressed twice ----

TEST_F(Triggers, EveryCodeHasItsEffectAndRepeatsOrIsUsedUp) {
    // One row per action. Each row gets a fresh level and two presses, and code_after must hold
    // after both, so a single-use action has to be spent by the first press already.
    struct Case {
        const char* what;
        act action;
        int code_after;                 // the action's code after each press
        bool disabled;                  // trigger state -1 after the first press
        int bursts_after_two;           // trigger bursts (15 particles) at cell (3, 2)
        std::function<void()> check;    // the main effect, after both presses
    };
    const Case cases[] = {
        {"bridge, laid once", {1, 3, 2}, 1, false, 1,
         [] { EXPECT_EQ(map_cell(3, 2, 0).tile, 9); }},
        {"hole, reopened every time", {2, 3, 2}, 2, false, 2,
         [] { EXPECT_EQ(map_cell(3, 2, 0).tile, 0); }},
        {"accelerator", {3, 3, 2}, 0, false, 1,
         [] {
             // A failed ASSERT returns from this lambda only, which is enough to keep last_of()
             // from being used on a list of the wrong length. The count of 1 after two presses
             // also shows that the second press built nothing.
             ASSERT_EQ(list_count(*special_list), 1);
             tentity_ref e = last_of(special_list);
             EXPECT_EQ(e->kind, kind_accelerator);
             EXPECT_EQ(e->cell_x, 3);
             EXPECT_EQ(e->cell_y, 2);
         }},
        {"colour changer", {4, 3, 2, 3}, 0, false, 1,
         [] {
             ASSERT_EQ(list_count(*special_list), 1);
             EXPECT_EQ(last_of(special_list)->kind, kind_colour_changer);
             EXPECT_EQ(last_of(special_list)->param_a, 3);
         }},
        {"colour changer of a colour without a goal", {4, 3, 2, 7}, 0, false, 1,
         [] {
             ASSERT_EQ(list_count(*special_list), 1);
             // Colour 7 is accepted here, while the damaged-level test at the end has 8 and -1
             // refused.
             EXPECT_EQ(last_of(special_list)->param_a, 7);
         }},
        {"timed trap, 0 ms per frame gives 125", {5, 3, 2, 0, 77}, 0, false, 1,
         [] {
             ASSERT_EQ(list_count(*special_list), 1);
             tentity_ref e = last_of(special_list);
             EXPECT_EQ(e->param_a, 1);
             // p3 arrives as param_b unchanged, while p2 is the time per frame and falls back to
             // 125 when it is 0.
             EXPECT_EQ(e->param_b, 77);
             EXPECT_EQ(e->frame_ms, 125);
         }},
        {"timed trap at its own pace", {5, 3, 2, 300}, 0, false, 1,
         [] { EXPECT_EQ(last_of(special_list)->frame_ms, 300); }},
        {"rotating arrow, 0 ms gives 2000", {6, 3, 2, 0, 0}, 0, false, 1,
         [] {
             ASSERT_EQ(list_count(*special_list), 1);
             tentity_ref e = last_of(special_list);
             EXPECT_EQ(e->param_a, 0);
             EXPECT_EQ(e->param_b, 0);
             // The period comes from p3, not p2: the next row passes 999 in p2 and 700 in p3 and
             // expects 700.
             EXPECT_EQ(e->param_c, 2000);
             EXPECT_EQ(e->param_d, 1) << "turns by itself";
         }},
        {"rotating arrow with its period in p3", {6, 3, 2, 999, 700}, 0, false, 1,
         [] { EXPECT_EQ(last_of(special_list)->param_c, 700); }},
        {"toggle trap, 0 and 0 switch every 1000 ms", {7, 3, 2, 0, 0}, 0, false, 1,
         [] {
             ASSERT_EQ(list_count(*special_list), 1);
             tentity_ref e = last_of(special_list);
             EXPECT_EQ(e->param_a, 2);
             EXPECT_EQ(e->param_b, 0);
             // With p2 and p3 both 0 the delay stays 0 and only the period gets a default. The row
             // after this one passes 500 and 1500, and both arrive unchanged.
             EXPECT_EQ(e->param_c, 1000);
             EXPECT_EQ(e->param_d, 0) << "starts off";
             EXPECT_EQ(map_cell(3, 2, 0).tile, 6);
         }},
        {"toggle trap with delay and period", {7, 3, 2, 500, 1500}, 0, false, 1,
         [] {
             EXPECT_EQ(last_of(special_list)->param_b, 500);
             EXPECT_EQ(last_of(special_list)->param_c, 1500);
         }},
        {"nothing", {8, 3, 2}, 8, false, 0, [] { EXPECT_EQ(list_count(*special_list), 0); }},
        {"light once", {9, 0}, 0, true, 0, [] { EXPECT_EQ(darkness_mode, 0); }},
        {"light for everyone", {9, 1}, 9, false, 0, [] { EXPECT_EQ(darkness_mode, 0); }},
        {"darkness once", {10, 0}, 0, true, 0, [] { EXPECT_EQ(darkness_mode, 1); }},
        {"darkness for everyone", {10, -3}, 10, false, 0, [] { EXPECT_EQ(darkness_mode, 1); }},
        {"hint 0 shows nothing and still disables", {11, 3, 2, 0}, 0, true, 0,
         [] { EXPECT_EQ(testmode_frame(), 0) << "no box was presented"; }},
        {"teleporter", {14, 3, 2, 5, 6, 3}, 0, false, 1,
         [] {
             ASSERT_EQ(list_count(*teleporter_list), 1);
             tentity_ref e = last_of(teleporter_list);
             EXPECT_EQ(e->cell_x, 3);
             EXPECT_EQ(e->cell_y, 2);
             // The destination cell (p2, p3) goes to param_a and param_b, and p4 to param_c. The
             // teleporter's own cell stays in cell_x and cell_y.
             EXPECT_EQ(e->param_a, 5);
             EXPECT_EQ(e->param_b, 6);
             EXPECT_EQ(e->param_c, 3);
             EXPECT_EQ(list_count(*special_list), 0);
         }},
        {"magic bonus", {15, 3, 2, 9}, 0, true, 1,
         [] {
             ASSERT_EQ(list_count(*special_list), 1);
             tentity_ref e = last_of(special_list);
             EXPECT_EQ(e->kind, kind_magic_bonus);
             // The bonus number 9 appears three times: as param_d, as param_a and as the picture
             // frame.
             EXPECT_EQ(e->param_d, 9);
             EXPECT_EQ(e->param_a, 9);
             EXPECT_EQ(e->frame, 9);
             EXPECT_EQ(e->lifetime, -1);
         }},
        {"code 0 does nothing", {0, 3, 2}, 0, false, 0, [] { EXPECT_EQ(map_cell(3, 2, 0).tile, 1); }},
        {"a negative code stays", {-4, 3, 2}, -4, false, 0, [] { EXPECT_EQ(map_cell(3, 2, 0).tile, 1); }},
        {"code 17 stays", {17, 3, 2}, 17, false, 0, [] { EXPECT_EQ(map_cell(3, 2, 0).tile, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_world();
        make_floor_map(10, 8);
        clear_particles();
        // The light rows start in the dark and all others in the light, so that both the light and
        // the darkness actions have a visible change to make.
        darkness_mode = c.action.code == 9 ? 1 : 0;
        // Sets the frame count back, so that the hint 0 row can take a count of 0 as proof that no
        // box was presented.
        testmode_init();
        new_out(8, 6, 1);
        tentity_ref t = trigger(1, 1, {c.action});

        press(*t);
        // Code and state are checked after each press, because a fault in the first press could
        // otherwise be hidden by the second.
        EXPECT_EQ(codes(*t), std::vector<int>{c.code_after});
        EXPECT_EQ(t->state, c.disabled ? -1 : 1);
        press(*t);  // a later creature: only a repeating action acts again
        EXPECT_EQ(codes(*t), std::vector<int>{c.code_after});
        EXPECT_EQ(t->state, c.disabled ? -1 : 1);

        // Rows that burst all aim at cell (3, 2), so one place serves the whole table. A hole
        // leaves two emitters there after two presses, a bridge only one, although both keep their
        // code.
        const auto made = emitters(fx_trigger, burst(3), burst(2));
        EXPECT_EQ(int(made.size()), c.bursts_after_two);
        for (const tparticle_ref& e : made) {
            EXPECT_EQ(e->burst_count, 15);
            EXPECT_EQ(e->burst_ms, 125);
        }
        // Without a position bursts() counts the effect over the whole level, so a burst on a
        // wrong cell makes this total differ from the count at (3, 2).
        EXPECT_EQ(bursts(fx_trigger), c.bursts_after_two) << "no burst anywhere else";
        c.check();
    }
}

TEST_F(Triggers, SeveralActionsRunInOrderAndOnlyTheRepeatingOnesAgain) {
    // Hole plus accelerator: the first creature gets both, the second only the hole again.
    tentity_ref t = trigger(1, 1, {{2, 4, 4}, {3, 5, 5}, {10, 0}});
    press(*t);
    EXPECT_EQ(codes(*t), (std::vector<int>{2, 0, 0}));
    // The single-use darkness action is what disables the trigger. Neither the hole nor the
    // accelerator does so in the table above.
    EXPECT_EQ(t->state, -1);
    EXPECT_EQ(map_cell(4, 4, 0).tile, 0);
    EXPECT_EQ(list_count(*special_list), 1);

    // Undo both visible effects by hand, so that the second press shows by itself which actions
    // ran again: the hole must come back and the darkness must not.
    map_cell(4, 4, 0).tile = 1;
    darkness_mode = 0;
    press(*t);  // a disabled trigger still runs what repeats
    EXPECT_EQ(map_cell(4, 4, 0).tile, 0);
    EXPECT_EQ(bursts(fx_trigger, burst(4), burst(4)), 2);
    EXPECT_EQ(list_count(*special_list), 1);
    EXPECT_EQ(darkness_mode, 0);
}

// ---- with creatures walking onto the trigger ----

TEST_F(Triggers, CreaturesPressTheTriggerAndTakeABonusMadeOnTheirOwnCell) {
    // Hole elsewhere, darkness once, and a bonus of an extra life on the trigger's own cell:
    // specials are walked after the triggers, so the creature takes it in the same frame.
    new_out(8, 6, 1);
    tentity_ref t = trigger(2, 2, {{2, 6, 6}, {10, 0}, {15, 2, 2, 9}});
    // Set to a known value, so that the extra life shows as exactly 4 below.
    lives = 3;
    tentity_ref first = creature(2, 2, 2);
    frame(1.0f);
    EXPECT_EQ(t->frame, 8) << "the pressed picture";
    EXPECT_EQ(t->last_frame, 8);
    EXPECT_EQ(t->loop_frame, 8);
    EXPECT_EQ(t->state, -1);
    EXPECT_EQ(darkness_mode, 1);
    EXPECT_EQ(map_cell(6, 6, 0).tile, 0);
    ASSERT_EQ(list_count(*special_list), 1);
    EXPECT_EQ(last_of(special_list)->state, -1) << "taken at once";
    EXPECT_EQ(lives, 4);
    EXPECT_EQ(first->progress, 1.0f) << "moved on after the checks";

    // The floor and the light are restored before the second creature arrives, otherwise the
    // leftovers of the first press would pass for new effects.
    map_cell(6, 6, 0).tile = 1;
    darkness_mode = 0;
    creature(2, 2, 2);
    frame(1.0f);
    EXPECT_EQ(map_cell(6, 6, 0).tile, 0) << "the hole repeats for the second creature";
    EXPECT_EQ(bursts(fx_trigger, burst(6), burst(6)), 2);
    EXPECT_EQ(darkness_mode, 0);
    // The bonus action was spent by the first creature and the bonus itself has state -1, so the
    // second creature on the same cell finds nothing to take.
    EXPECT_EQ(lives, 4);
    EXPECT_EQ(list_count(*special_list), 1);
}

// ---- moving an OUT ----

TEST_F(Triggers, MovesTheOutOfItsNumberAndKeepsTheCursorsOnTheBoard) {
    // Numbers 1 and 2 name the two OUTs built below. 3, 0 and -1 match none, and their old_x and
    // old_y are not read.
    struct Case {
        int number;
        bool moves;        // OUT 1 at (7, 1), OUT 2 at (7, 6)
        int old_x, old_y;
    } cases[] = {{1, true, 7, 1}, {2, true, 7, 6}, {3, false, 0, 0}, {0, false, 0, 0}, {-1, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        fresh_world();
        make_floor_map(10, 8);
        clear_particles();
        new_out(7, 1, 1);
        new_out(7, 6, 2);
        new_placed_command(5, 5, 3, -1);  // another cell: it stays either way
        // Placed before the command on the target cell, so it is the link right in front of that
        // command and the place where both cursors must fall back to.
        tentity_ref other = last_of(placed_list);
        // A permanent command on the target cell, the newest one: both cursors name it.
        new_placed_command(4, 4, 2, -1);
        tentity_ref command = last_of(placed_list);
        ASSERT_EQ(insert_cursor, command->entity_link);
        ASSERT_EQ(saved_cursor, command->entity_link);
        const tentity_ref& before = other;

        tentity_ref t = trigger(1, 1, {{16, 4, 4, c.number}});
        press(*t);
        // The action is spent and the trigger disabled even when no OUT has the number.
        EXPECT_EQ(codes(*t), std::vector<int>{0});
        EXPECT_EQ(t->state, -1);

        std::vector<std::pair<int, int>> cells;
        for (TListCursor<tentity> cur(*out_list); auto o = cur.next();) cells.push_back({o->cell_x, o->cell_y});
        std::vector<std::pair<int, int>> expected{{7, 1}, {7, 6}};
        // OUT numbers start at 1 and the vector at 0: moving OUT 2 replaces expected[1]. The guard
        // keeps 0, -1 and 3 from indexing outside it.
        if (c.moves) expected[c.number - 1] = {4, 4};
        EXPECT_EQ(cells, expected);
        EXPECT_TRUE(in_list(placed_list, other));
        EXPECT_TRUE(in_list(entity_list, other));
        EXPECT_EQ(bursts(fx_puff), 0) << "commands vanish without a puff";
        if (!c.moves) {
            EXPECT_EQ(bursts(fx_trigger), 0);
            EXPECT_TRUE(in_list(placed_list, command));
            continue;
        }
        // A move makes one burst on the cell the OUT left and one on the cell it reached, each of
        // 11 particles instead of the 15 of the other actions.
        for (auto [x, y] : {std::pair{c.old_x, c.old_y}, std::pair{4, 4}}) {
            const auto made = emitters(fx_trigger, burst(x), burst(y));
            ASSERT_EQ(made.size(), 1u) << x << ", " << y;
            EXPECT_EQ(made[0]->burst_count, 11);
            EXPECT_EQ(made[0]->burst_ms, 125);
        }
        EXPECT_FALSE(in_list(placed_list, command));
        EXPECT_FALSE(in_list(entity_list, command));
        ASSERT_TRUE(insert_cursor);
        // The command's link has left the list, so a cursor still naming it would insert later
        // objects behind a detached link.
        EXPECT_FALSE(insert_cursor->removed());
        EXPECT_EQ(insert_cursor->value, before);
        ASSERT_TRUE(saved_cursor);
        EXPECT_FALSE(saved_cursor->removed());
        EXPECT_EQ(saved_cursor->value, before);
        // The next object goes where the command stood.
        spawn(kind_accelerator, 2, 2, 0);
        tentity_ref accelerator = last_of(special_list);
        EXPECT_EQ(accelerator->entity_link->prev_link()->value, before);
    }
}

// ---- the boxes ----

TEST_F(Triggers, HintAndGoalBoxesSetTheirGoalsAndDisableTheTrigger) {
    // These texts are globals, so they are cleared again at the end of the test.
    for (int i : {53, 54, 55, 56, 57, 58}) lang_text[i] = "line " + std::to_string(i);
    help_text[0] = "first hint";
    struct Case {
        const char* what;
        act action;
        bool box;
        std::function<void()> check;
    } cases[] = {
        {"hint 1", {11, 4, 5, 1}, true, [] {}},
        {"hint 0", {11, 4, 5, 0}, false, [] {}},
        {"hint -2", {11, 4, 5, -2}, false, [] {}},
        {"paint goal", {12}, true,
         [] {
             EXPECT_EQ(paint_mode, 1);
             EXPECT_EQ(painted_count, 0);
         }},
        {"glyph goal", {13, 4}, true,
         [] {
             EXPECT_EQ(glyph_mode, 1);
             EXPECT_EQ(glyph_total, 4);
             EXPECT_EQ(glyphs_taken, 0);
             EXPECT_EQ(glyph_done, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start values that differ from the expected results, so that a goal box must really reset
        // them: 7 painted cells, 2 glyphs taken and the done flag all have to become 0.
        painted_count = 7;
        glyph_mode = glyph_total = 0;
        glyphs_taken = 2;
        glyph_done = 1;
        map_cell(6, 6, 0).tile = 1;
        // Called for each row, because the script has to start again from frame 0. The rows
        // without a box rely on it too, as their frame count must still be 0 after the press.
        click_ok_soon();
        tentity_ref t = trigger(1, 1, {c.action, {2, 6, 6}});
        press(*t);
        EXPECT_EQ(testmode_frame() > 0, c.box) << "a box was presented";
        // The trailing hole action keeps its code 2, while the box action is spent even when its
        // hint number shows no box.
        EXPECT_EQ(codes(*t), (std::vector<int>{0, 2}));
        EXPECT_EQ(t->state, -1);
        EXPECT_EQ(map_cell(6, 6, 0).tile, 0) << "the next action ran after the box closed";
        c.check();
        unsetenv("QUILLIMO_SCRIPT");
    }
    for (int i : {53, 54, 55, 56, 57, 58}) lang_text[i].clear();
    help_text[0].clear();
}

// ---- numbers from a damaged level ----

TEST_F(Triggers, ActionsNamingCellsOrEntriesThatDoNotExistAreDroppedUntouched) {
    // The map is 10 x 8, so x runs from 0 to 9 and y from 0 to 7: {1, 10, 2} is one column too far
    // and {2, 3, 8} one row too low. Other rows have a valid cell but a bad colour, teleporter
    // destination or hint number.
    const act cases[] = {
        {1, 10, 2}, {2, -1, 0}, {2, 3, 8}, {3, 0, -5}, {4, 3, 2, 8}, {4, 3, 2, -1}, {5, 99, 99},
        {6, 10, 7}, {7, -1, -1}, {14, 3, 2, 10, 0}, {14, 3, 2, 0, -1}, {14, 12, 2, 1, 1},
        {15, 3, 20, 4}, {16, 11, 0, 1}, {11, 0, 0, 101},
    };
    // OUT 1 exists, so the move-OUT row {16, 11, 0, 1} fails because of its target cell and not
    // for want of an OUT.
    new_out(7, 1, 1);
    const std::vector<tmappa> map_before = map_cells;
    for (const act& a : cases) {
        SCOPED_TRACE(a.code);
        tentity_ref t = trigger(1, 1, {a});
        press(*t);
        // Even bridge and hole, which keep their codes when they work, are set to 0 here. The
        // trigger stays enabled with state 1, unlike after a move that names an unknown OUT.
        EXPECT_EQ(codes(*t), std::vector<int>{0});
        EXPECT_EQ(t->state, 1);
    }
    EXPECT_EQ(map_cells.size(), map_before.size());
    // Compared after all rows have run, so a stray write by one of them shows up with the index of
    // the changed cell.
    for (size_t i = 0; i < map_cells.size(); ++i) EXPECT_EQ(map_cells[i].tile, map_before[i].tile) << i;
    EXPECT_EQ(list_count(*special_list), 0);
    EXPECT_EQ(list_count(*teleporter_list), 0);
    EXPECT_EQ(last_of(out_list)->cell_x, 7);
    EXPECT_EQ(bursts(fx_trigger), 0);
}

}  // namespace
