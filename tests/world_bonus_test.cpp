// Magic bonuses, the creature change after the object walk and the random map event, on small
// levels built with the real constructors. The virtual clock stands still unless a test moves it.
#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/math.h"
#include "world/bonus.h"
#include "world_play_fixture.h"

namespace {

// Expected pos_x or pos_y of a creature standing centred in a cell: cells are 64 pixels wide and
// the figure is offset by 12, so cell 2 gives 140.
int centre(int cell) { return cell * 64 + 12; }
// Where an effect for a cell is expected: the middle of its 64 pixels, so cell 2 gives 160.
// Creature positions use centre() instead, and the two must not be mixed.
int burst(int cell) { return cell * 64 + 32; }

// The level state the bonuses change, kept and given back around every test.
struct kept_state {
    // Read by the member initialisers, so the values kept are those at the moment the object is
    // constructed; declare it before changing any of them.
    int level = current_level, sc = score, li = lives;
    ~kept_state() {
        current_level = level;
        score = sc;
        lives = li;
        // These two are cleared rather than given back, so no held token or waiting change reaches
        // the next test.
        held_token = nullptr;
        pending_creature_change = 0;
    }
};

// Fills in just the templates that are still null. Particles are told apart by comparing their
// template pointer, so a template that exists already must stay the same object.
void make_templates() {
    for (teffect_ref* fx : {&fx_trigger, &fx_magic_pick, &fx_magic_banner, &fx_token_added})
        if (!*fx) *fx = create_effect();
}

class Bonus : public PlayLevel {
protected:
    // The level comes first, then the templates. Particles and a waiting change are cleared last,
    // so each test counts from zero.
    void SetUp() override {
        PlayLevel::SetUp();
        make_templates();
        clear_particles();
        pending_creature_change = 0;
    }

    // The type is passed twice, as the first and the last parameter. Bonuses dropped by
    // random_map_event are checked for the same pairing of param_a and param_d.
    static tentity_ref bonus(int x, int y, int type) { return spawn(kind_magic_bonus, x, y, type, 0, 0, type); }

    // A snapshot in list order. The clone tests depend on that order: the originals come first and
    // their clones behind them in the same order.
    static std::vector<tentity_ref> creatures() {
        std::vector<tentity_ref> out;
        for (TListCursor<tentity> cur(*creature_list); auto c = cur.next();) out.push_back(c);
        return out;
    }
    static std::vector<int> token_kinds() {
        std::vector<int> out;
        for (TListCursor<tcommand> cur(*command_list); auto t = cur.next();) out.push_back(t->kind);
        return out;
    }
    // Counts the banner particles and checks the place, size and duration of each one on the way,
    // so every call also verifies that banners appear at (320, 200) as one particle for 1500 ms.
    static int banners() {
        int n = 0;
        for (TListCursor<tparticle> cur(*particle_list); auto p = cur.next();)
            if (p->effect_template == fx_magic_banner) {
                EXPECT_EQ(p->pos_x, 320.0f);
                EXPECT_EQ(p->pos_y, 200.0f);
                EXPECT_EQ(p->burst_count, 1);
                EXPECT_EQ(p->burst_ms, 1500);
                ++n;
            }
        return n;
    }

    // As a fixture member it is built before SetUp runs and destroyed after TearDown, so it holds
    // the values from before the test touched anything.
    kept_state kept_;
};

// ---- taking a bonus: every type ----

TEST_F(Bonus, EveryTypeHasItsEffectAndItsBanner) {
    // `banner` is false where the type has no effect on that level, and `check` then confirms that
    // nothing was left waiting. `check` runs after the bonus was taken and reads the world through
    // globals.
    struct Case {
        int type;
        int level;
        bool banner;
        std::function<void()> check;
    };
    // The board of every case: OUTs of colours 2 (at 7, 1) and 3 (at 7, 6); the taker of speed 3
    // and a second creature of speed 1; an accelerator (speed 1); two placed commands; seven
    // arrows in the bar; records 0 and 2 active at 10 and 20, record 4 inactive at 10.
    static const std::vector<int> bar{1, 2, 3, 4, 1, 2, 3};  // no kind over half: no balancing
    // Static so that the lambdas can read it without a capture. Holding the references also keeps
    // the replaced tokens alive, so a new token cannot get the address of an old one and be
    // mistaken for it.
    static std::vector<tcommand_ref> old_tokens;
    const Case cases[] = {
        {1, 10, true,
         [] {
             // Halving drops the fraction but stops at 1: the taker goes from 3 to 1, while the
             // second creature and the accelerator stay at 1 instead of reaching 0.
             for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();) EXPECT_EQ(e->speed, 1) << e->kind;
         }},
        {2, 10, true,
         [] {
             const auto kinds = token_kinds();
             // The seven arrows of the bar plus one new token at the end, which must be an arrow,
             // kind 1 to 4.
             ASSERT_EQ(kinds.size(), 8u);
             EXPECT_GE(kinds.back(), 1);
             EXPECT_LE(kinds.back(), 4);
         }},
        {3, 10, true,
         [] {
             const auto kinds = token_kinds();
             ASSERT_EQ(kinds.size(), 7u);
             for (int k : kinds) {
                 EXPECT_GE(k, 1);
                 EXPECT_LE(k, 4);
             }
             EXPECT_EQ(bursts(fx_token_added), 7) << "each new token with its own burst";
             for (TListCursor<tcommand> cur(*command_list); auto t = cur.next();)
                 EXPECT_EQ(std::count(old_tokens.begin(), old_tokens.end(), t), 0) << "a new token";
             ASSERT_TRUE(held_token);
             EXPECT_EQ(held_token->kind, 5) << "a held token stays held";
         }},
        {4, 10, true,
         [] {
             // Both OUTs lose their colours 2 and 3 for colour 0, each with a burst in its own
             // cell. The total of 2 below rules out bursts anywhere else.
             for (TListCursor<tentity> cur(*out_list); auto o = cur.next();) {
                 EXPECT_EQ(o->param_a, 0);
                 EXPECT_EQ(bursts(fx_trigger, burst(o->cell_x), burst(o->cell_y)), 1);
             }
             EXPECT_EQ(bursts(fx_trigger), 2);
         }},
        {5, 10, true,
         [] {
             // Placed commands must leave both lists they are in. One was made with -1 and one
             // with 2000, and the bonus takes either. Their cells show fx_trigger and not the
             // fx_puff burst.
             EXPECT_EQ(list_count(*placed_list), 0);
             for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();)
                 EXPECT_NE(e->kind, kind_placed_command);
             EXPECT_EQ(bursts(fx_trigger, burst(4), burst(4)), 1);
             EXPECT_EQ(bursts(fx_trigger, burst(5), burst(5)), 1);
             EXPECT_EQ(bursts(fx_puff), 0);
             EXPECT_FALSE(insert_cursor);
         }},
        {6, 10, true, [] { EXPECT_EQ(token_kinds(), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 5})); }},
        {7, 25, false, [] { EXPECT_EQ(pending_creature_change, 0); }},
        {7, 26, true, [] { EXPECT_EQ(pending_creature_change, 3); }},
        {8, 10, true, [] { EXPECT_TRUE(score == 150 || score == 300 || score == 450) << score; }},
        {9, 10, true, [] { EXPECT_EQ(lives, 4); }},
        {10, 10, true,
         [] {
             // The taker was created first, so it is c[0]. Doubling is capped at 4: 3 would give 6
             // and becomes 4, while 1 becomes 2.
             const auto c = creatures();
             EXPECT_EQ(c[0]->speed, 4);
             EXPECT_EQ(c[1]->speed, 2);
             EXPECT_EQ(last_of(special_list)->speed, 2) << "every object, whatever its kind";
         }},
        {11, 10, true, [] {}},
        {12, 10, false, [] {}},
        {13, 10, false, [] {}},
        {14, 25, false, [] { EXPECT_EQ(pending_creature_change, 0); }},
        {14, 26, true, [] { EXPECT_EQ(pending_creature_change, 1); }},
        {15, 25, false, [] { EXPECT_EQ(pending_creature_change, 0); }},
        {15, 26, true, [] { EXPECT_EQ(pending_creature_change, 2); }},
        {16, 10, true,
         [] {
             // The results fit a factor of 0.85 with the fraction dropped: 10 gives 8.5 and so 8,
             // 20 gives 17.
             EXPECT_EQ(tlimit_table[0].counter, 8);
             EXPECT_EQ(tlimit_table[2].counter, 17);
             EXPECT_EQ(tlimit_table[4].counter, 10) << "inactive";
         }},
        {17, 10, true,
         [] {
             // The results fit a factor of 1.1: 10 gives 11 and 20 gives 22.
             EXPECT_EQ(tlimit_table[0].counter, 11);
             EXPECT_EQ(tlimit_table[2].counter, 22);
             EXPECT_EQ(tlimit_table[4].counter, 10) << "inactive";
         }},
        {0, 10, false, [] {}},
        {18, 10, false, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " on level " + std::to_string(c.level));
        // Each case gets a whole new board, because a bonus may change speeds, tokens, OUTs and
        // counters at once. kept_ gives the level values back only at the end of the test, so they
        // are set by hand here.
        fresh_world();
        make_floor_map(10, 8);
        clear_particles();
        current_level = c.level;
        score = 0;
        lives = 3;
        pending_creature_change = 0;
        old_tokens.clear();
        new_out(7, 1, 2);
        new_out(7, 6, 3);
        tlimit_table[0] = {10, 1, 0};
        // Only the counter is written; the record keeps the flag it has after fresh_world, and
        // types 16 and 17 must treat it as active.
        tlimit_table[2].counter = 20;
        tlimit_table[3].counter = 5;
        tlimit_table[4] = {10, 0, 0};
        spawn(kind_accelerator, 1, 6, 0);
        new_placed_command(4, 4, 2, -1);
        new_placed_command(5, 5, 3, 2000);
        for (int kind : bar) {
            auto token = std::make_shared<tcommand>();
            token->kind = kind;
            list_append(*command_list, token);
            old_tokens.push_back(token);
        }
        // Kind 5 lies outside the 1 to 4 that type 3 deals out, so a held token swapped for a new
        // arrow would show.
        held_token = std::make_shared<tcommand>();
        held_token->kind = 5;
        tentity_ref taker = creature(2, 2, 2);
        taker->speed = 3;
        creature(3, 3, 3);
        tentity_ref b = bonus(2, 2, c.type);
        // Drops whatever bursts building the board may have made, so the counts below cover
        // take_magic_bonus alone.
        clear_particles();

        take_magic_bonus(*taker, *b);
        // State -1 marks the bonus as taken. It is not unlinked here, so code that meets it later
        // in a list has to look at the state.
        EXPECT_EQ(b->state, -1);
        EXPECT_TRUE(in_list(special_list, b)) << "a taken bonus keeps its list places";
        EXPECT_EQ(bursts(fx_magic_pick, burst(2), burst(2)), 1);
        EXPECT_EQ(banners(), c.banner ? 1 : 0);
        if (c.banner) {
            // The frame is set on the shared template and not on the particle, so it still holds
            // the previous type after a case without a banner; hence the check only when one is
            // shown.
            EXPECT_EQ(fx_magic_banner->frame, c.type) << "the banner shows the type's picture";
        }
        c.check();
    }
}

// The fraction is cut towards zero, so small counters behave unevenly: 1 drops to 0 under type 16
// but stays 1 under type 17, 9 stays 9 (9.9), and -1 becomes 0. Exact products such as 20 to 17
// and 10 to 11 must not fall one short through rounding.
TEST_F(Bonus, CountersScaleInSinglePrecision) {
    struct Case {
        int type, before, after;
    } cases[] = {
        {16, 10, 8}, {16, 20, 17}, {16, 5, 4}, {16, 1, 0}, {16, -1, 0}, {16, 0, 0},
        {17, 10, 11}, {17, 20, 22}, {17, 1, 1}, {17, 9, 9}, {17, -10, -11},
    };
    tentity_ref taker = creature(2, 2, 2);
    for (const Case& c : cases) {
        tlimit_table[1] = {c.before, 1, 0};
        tentity_ref b = bonus(2, 2, c.type);
        take_magic_bonus(*taker, *b);
        EXPECT_EQ(tlimit_table[1].counter, c.after) << "type " << c.type << " from " << c.before;
    }
}

TEST_F(Bonus, PointsNeverWrapPastTheLimit) {
    kept_state kept;
    tentity_ref taker = creature(2, 2, 2);
    // The smallest gain is 150, so any of the three possible gains passes the limit from here. The
    // second bonus then starts exactly at the limit.
    score = INT_MAX - 100;
    take_magic_bonus(*taker, *bonus(2, 2, 8));
    EXPECT_EQ(score, INT_MAX);
    take_magic_bonus(*taker, *bonus(2, 2, 8));
    EXPECT_EQ(score, INT_MAX);
}

// Type 1 halves without a lower limit problem at 1, and type 10 gives the smaller of twice the
// speed and 4, so a speed of 16 actually falls to 4. Creatures of earlier cases stay on the board
// and change too; only the newest taker is read.
TEST_F(Bonus, SpeedsHalveAndDouble) {
    struct Case {
        int type, before, after;
    } cases[] = {{1, 1, 1}, {1, 3, 1}, {1, 4, 2}, {1, 16, 8}, {10, 1, 2}, {10, 2, 4}, {10, 3, 4}, {10, 16, 4}};
    for (const Case& c : cases) {
        tentity_ref taker = creature(2, 2, 2);
        taker->speed = c.before;
        take_magic_bonus(*taker, *bonus(2, 2, c.type));
        EXPECT_EQ(taker->speed, c.after) << "type " << c.type << " from " << c.before;
    }
}

TEST_F(Bonus, ClearingPlacedCommandsWithoutAnyStillDropsTheCursor) {
    new_out(7, 1, 2);
    spawn(kind_accelerator, 1, 6, 0);
    // Makes sure there is a cursor to drop; otherwise the check after the bonus would prove
    // nothing.
    ASSERT_TRUE(insert_cursor);
    tentity_ref taker = creature(2, 2, 2);
    take_magic_bonus(*taker, *bonus(2, 2, 5));
    EXPECT_EQ(banners(), 1);
    EXPECT_EQ(bursts(fx_trigger), 0);
    EXPECT_FALSE(insert_cursor);
    // The next object goes behind the last OUT again.
    spawn(kind_colour_changer, 3, 3, 1);
    // With the cursor gone the new object is linked directly behind the last OUT, ahead of the
    // accelerator that was placed there earlier.
    EXPECT_EQ(last_of(special_list)->entity_link->prev_link(), last_out_link);
}

TEST_F(Bonus, ClearingPlacedCommandsKeepsTheSavedCursorOnTheBoard) {
    new_out(7, 1, 2);
    spawn(kind_accelerator, 1, 6, 0);
    tentity_ref accelerator = last_of(special_list);
    new_placed_command(4, 4, 2, -1);
    // The saved cursor starts on the very link that the bonus is about to remove. Left there, it
    // would point to a link that is no longer in the list.
    ASSERT_EQ(saved_cursor, last_of(placed_list)->entity_link);
    take_magic_bonus(*creature(2, 2, 2), *bonus(2, 2, 5));
    ASSERT_TRUE(saved_cursor);
    EXPECT_FALSE(saved_cursor->removed());
    EXPECT_NE(saved_cursor->value->kind, kind_placed_command);
}

// ---- the creature change after the walk ----

TEST_F(Bonus, CloneAndReversedCloneCopyEveryCreatureOnce) {
    struct Creature {
        int x, y, code, colour, speed;
        float progress;
    };
    struct Case {
        const char* what;
        int change;
        std::vector<Creature> before;
        // Expected param_c of each clone, in the order of `before`. A reversal swaps 1 with 3 and
        // 2 with 4. In the last case 0 finds nothing computed yet and stays 0, 2 gives 4, and both
        // 9 and -1 then repeat that 4.
        std::vector<int> clone_codes;
    } cases[] = {
        {"clone", 1, {{2, 2, 2, 1, 3, 20.0f}, {5, 5, 0, 3, 1, 0.0f}, {6, 1, 7, 4, 2, 0.0f}}, {2, 0, 7}},
        {"reversed clone", 2, {{2, 2, 1, 1, 3, 20.0f}, {5, 5, 4, 3, 1, 0.0f}}, {3, 2}},
        // A code without a reversal takes the one computed last in the same step, 0 before any.
        {"reversed clone of odd codes", 2,
         {{2, 2, 0, 1, 1, 0.0f}, {3, 3, 2, 1, 1, 0.0f}, {4, 4, 9, 1, 1, 0.0f}, {5, 5, -1, 1, 1, 0.0f}},
         {0, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_world();
        make_floor_map(10, 8);
        // Both counters start at zero so that they can be compared with 2 * n: n creatures made
        // here and n clones.
        creature_count = creatures_spawned = 0;
        for (const Creature& k : c.before) {
            tentity_ref e = creature(k.x, k.y, k.code, k.colour);
            e->speed = k.speed;
            e->progress = k.progress;
            // Shifts the original off its centre, so a clone that copied the position instead of
            // starting from the cell would be noticed.
            e->pos_x += k.progress;
        }
        const int n = int(c.before.size());
        pending_creature_change = c.change;
        run_pending_change();
        EXPECT_EQ(pending_creature_change, 0);

        const auto all = creatures();
        // Fatal on purpose, since the loop below indexes all[n + i].
        ASSERT_EQ(int(all.size()), 2 * n) << "creatures made here are not cloned again";
        EXPECT_EQ(creature_count, 2 * n);
        EXPECT_EQ(creatures_spawned, 2 * n);
        for (int i = 0; i < n; ++i) {
            const Creature& k = c.before[i];
            const tentity_ref& clone = all[n + i];
            EXPECT_EQ(clone->cell_x, k.x);
            EXPECT_EQ(clone->cell_y, k.y);
            EXPECT_EQ(clone->param_c, c.clone_codes[i]);
            // Codes outside 1 to 4 have no direction and take entry 0 of the tables: the plain
            // clone of code 7 keeps the 7 but moves like code 0.
            const int step = c.clone_codes[i] >= 1 && c.clone_codes[i] <= 4 ? c.clone_codes[i] : 0;
            EXPECT_EQ(clone->step_x, dir_dx[step]);
            EXPECT_EQ(clone->step_y, dir_dy[step]);
            EXPECT_EQ(clone->speed, k.speed);
            EXPECT_EQ(clone->progress, 0.0f) << "a clone starts centred and trails a moving original";
            EXPECT_EQ(clone->pos_x, float(centre(k.x)));
            // A plain clone keeps the colour of its original; a reversed one draws its own from 0
            // to 4, so only the range can be checked.
            if (c.change == 1) {
                EXPECT_EQ(clone->param_d, k.colour);
            } else {
                EXPECT_GE(clone->param_d, 0);
                EXPECT_LE(clone->param_d, 4);
            }
            // The original is left as it was.
            EXPECT_EQ(all[i]->param_c, k.code);
            EXPECT_EQ(all[i]->progress, k.progress);
        }
    }
}

TEST_F(Bonus, ReversedCloneDrawsEveryColour) {
    // The fixed seed makes the draws repeatable. With 40 even draws from five colours a given
    // colour is missing with a chance of about 0.8 to the power 40, roughly 1 in 7500.
    math_random_seed(7);
    for (int i = 0; i < 40; ++i) creature(2, 2, 2, 1);
    pending_creature_change = 2;
    run_pending_change();
    std::set<int> colours;
    for (const tentity_ref& c : creatures()) colours.insert(c->param_d);
    EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3, 4})) << "white included";
}

TEST_F(Bonus, ReverseTurnsEveryCreatureBackToTheStartOfItsCell) {
    struct Case {
        int code;
        float progress;
        int reversed;   // an odd code takes the one computed last in the step
    } cases[] = {{1, 30.0f, 3}, {4, 0.0f, 2}, {9, 12.0f, 2}, {3, 50.0f, 1}, {2, 5.0f, 4}, {0, 1.0f, 4}};
    std::vector<tentity_ref> made;
    int y = 1;
    for (const Case& c : cases) {
        // One creature per row, so creature i stands in row i + 1, which the check of pos_y uses.
        // The order matters as well: code 9 takes the 2 computed for code 4 just before it, and
        // the final 0 takes the 4 computed for code 2.
        tentity_ref e = creature(4, y++, c.code);
        e->progress = c.progress;
        // Moved off centre on both axes, whatever the direction code, so the reset has to restore
        // pos_x and pos_y alike.
        e->pos_x += c.progress;
        e->pos_y -= c.progress;
        made.push_back(e);
    }
    spawn(kind_accelerator, 1, 1, 0);  // not a creature: left alone
    pending_creature_change = 3;
    run_pending_change();
    EXPECT_EQ(list_count(*creature_list), int(std::size(cases)));
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].code);
        const tentity_ref& e = made[i];
        EXPECT_EQ(e->param_c, cases[i].reversed);
        EXPECT_EQ(e->step_x, dir_dx[cases[i].reversed]);
        EXPECT_EQ(e->step_y, dir_dy[cases[i].reversed]);
        EXPECT_EQ(e->progress, 0.0f);
        EXPECT_EQ(e->pos_x, float(centre(4)));
        EXPECT_EQ(e->pos_y, float(centre(int(i) + 1)));
    }
    EXPECT_EQ(last_of(special_list)->param_c, 0);
}

TEST_F(Bonus, TheChangeTakenLastInAFrameIsCarriedOutAfterTheWalk) {
    current_level = 30;
    new_out(8, 7, 1);
    // Both bonuses are met in the same frame and write the same pending_creature_change, so the
    // later one replaces the earlier one and a single change runs.
    bonus(2, 2, 14);  // clone
    bonus(6, 2, 7);   // reverse
    tentity_ref first = creature(2, 2, 2);
    tentity_ref second = creature(6, 2, 2);
    frame(1.0f);
    EXPECT_EQ(list_count(*creature_list), 2) << "no clone";
    for (const tentity_ref& c : {first, second}) {
        // Code 2 reversed once is 4, for both creatures and not only for the one that took the
        // bonus. Progress is back at 0 because the change comes after the walk and undoes this
        // frame's movement.
        EXPECT_EQ(c->param_c, 4);
        EXPECT_EQ(c->progress, 0.0f);
        EXPECT_EQ(c->pos_x, float(centre(c->cell_x)));
    }
    EXPECT_EQ(pending_creature_change, 0);
}

TEST_F(Bonus, ACloneMadeAfterTheWalkTrailsItsOriginal) {
    // The lowest level on which type 14 takes effect; on 25 it is ignored.
    current_level = 26;
    new_out(8, 7, 1);
    bonus(2, 2, 14);
    tentity_ref original = creature(2, 2, 2);
    original->speed = 2;
    frame(1.0f);
    const auto all = creatures();
    ASSERT_EQ(all.size(), 2u);
    // Speed 2 times a frame step of 1. The clone stays at 0, so it follows 2 pixels behind.
    EXPECT_EQ(original->progress, 2.0f);
    const tentity_ref& clone = all[0] == original ? all[1] : all[0];
    EXPECT_EQ(clone->progress, 0.0f) << "not walked in the frame it was made";
    EXPECT_EQ(clone->speed, 2);
    frame(1.0f);
    EXPECT_EQ(list_count(*creature_list), 2) << "the taken bonus is not met again";
}

TEST_F(PlayLevelWithSound, BonusSoundsPlayAlsoWhenTheCapRefusesEveryClone) {
    // This test uses the sound fixture, which has no kept_ member and does not call make_templates
    // itself.
    kept_state kept;
    make_templates();
    const TSoundClipRef saved[2] = {magic1_sound, magic41_sound};
    // Only one of the two sounds is set at a time, so a count of 1 shows which of them was played:
    // this one on taking the bonus, the other when the change is carried out.
    magic1_sound = probe_;
    magic41_sound = nullptr;
    current_level = 30;
    tentity_ref taker = creature(2, 2, 2);
    creature(3, 3, 3);
    take_magic_bonus(*taker, *spawn(kind_magic_bonus, 2, 2, 14, 0, 0, 14));
    EXPECT_EQ(sounds_playing(), 1);
    stop_sound_channels(-1);

    magic1_sound = nullptr;
    magic41_sound = probe_;
    // Two creatures already live, so a cap of 1 leaves no room for any clone. Neither counter may
    // move for a refused clone, yet the sound must still play.
    creature_cap = 1;
    exit_reached = 1;
    const int spawned = creatures_spawned;
    run_pending_change();
    EXPECT_EQ(list_count(*creature_list), 2);
    EXPECT_EQ(creatures_spawned, spawned);
    EXPECT_EQ(creature_count, 2);
    EXPECT_EQ(sounds_playing(), 1);
    magic1_sound = saved[0];
    magic41_sound = saved[1];
}

// ---- the random map event ----

TEST_F(Bonus, RandomEventsDropAllowedTypesOnFloorOffTheOuterRing) {
    // Level 25 adds types 5, 7, 15 and 16; 12 and 13 are not dropped on any of these levels. Being
    // dropped is separate from having an effect: 7, 14 and 15 can fall on level 25, where taking
    // them does nothing.
    struct Case {
        int level;
        std::set<int> allowed;
    } cases[] = {
        {6, {1, 2, 3, 4, 6, 8, 9, 10, 11, 14, 17}},
        {24, {1, 2, 3, 4, 6, 8, 9, 10, 11, 14, 17}},
        {25, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17}},
    };
    math_random_seed(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        fresh_world();
        // Without its outer ring a 6 by 5 map leaves columns 1 to 4 and rows 1 to 3, 12 cells, and
        // the hole takes one of them away.
        make_floor_map(6, 5);
        map_cell(2, 2, 0).tile = 0;  // a hole gets nothing
        clear_particles();
        current_level = c.level;
        // Enough events for every allowed type to turn up, because the set is compared for
        // equality: a missing type fails just as a forbidden one does.
        for (int i = 0; i < 600; ++i) random_map_event();

        std::set<int> types;
        for (TListCursor<tentity> cur(*special_list); auto b = cur.next();) {
            EXPECT_EQ(b->kind, kind_magic_bonus);
            EXPECT_GE(b->cell_x, 1);
            EXPECT_LE(b->cell_x, 4);
            EXPECT_GE(b->cell_y, 1);
            EXPECT_LE(b->cell_y, 3);
            EXPECT_FALSE(b->cell_x == 2 && b->cell_y == 2);
            EXPECT_EQ(b->param_a, b->param_d);
            types.insert(b->param_d);
        }
        EXPECT_EQ(types, c.allowed);
        int sparkles = 0;
        for (TListCursor<tparticle> cur(*particle_list); auto p = cur.next();) {
            ASSERT_EQ(p->effect_template, fx_token_added);
            EXPECT_EQ(p->burst_count, 5);
            EXPECT_EQ(p->burst_ms, 500);
            ++sparkles;
        }
        EXPECT_EQ(sparkles, list_count(*special_list)) << "one burst per bonus dropped";
    }
}

TEST_F(Bonus, RandomEventOnTinyOrMissingMapsPicksOnlyTheCentre) {
    current_level = 30;
    math_random_seed(3);

    // With no cells at all the event must give up before it looks one up.
    map_cells.clear();  // before the first level
    for (int i = 0; i < 50; ++i) random_map_event();
    EXPECT_EQ(list_count(*special_list), 0);

    // Maps this small have no inner cells. Whether a bonus falls is left open; if one does, it
    // must lie on the map.
    for (int w : {1, 2}) {
        make_floor_map(w, w);
        for (int i = 0; i < 50; ++i) random_map_event();
        for (TListCursor<tentity> cur(*special_list); auto b = cur.next();)
            EXPECT_TRUE(map_in_bounds(b->cell_x, b->cell_y));
    }

    fresh_world();
    make_floor_map(3, 3);
    new_placed_command(1, 1, 2, -1);
    for (int i = 0; i < 50; ++i) random_map_event();
    // Without this the loop below would pass on an empty list.
    ASSERT_GT(list_count(*special_list), 0);
    for (TListCursor<tentity> cur(*special_list); auto b = cur.next();) {
        EXPECT_EQ(b->cell_x, 1);
        EXPECT_EQ(b->cell_y, 1);
    }
    EXPECT_EQ(list_count(*placed_list), 0) << "a new bonus takes the cell from a placed command";

    fresh_world();
    make_floor_map(3, 3);
    clear_particles();
    // The only inner cell is now a hole, so neither a bonus nor its burst may appear. The
    // particles were cleared above because the previous part left bursts behind.
    map_cell(1, 1, 0).tile = 0;
    for (int i = 0; i < 50; ++i) random_map_event();
    EXPECT_EQ(list_count(*special_list), 0);
    EXPECT_EQ(list_count(*particle_list), 0);
}

}  // namespace
