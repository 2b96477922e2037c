// Profile files (the round trip, short and damaged files, unsafe names, the missing folder, names
// that differ in case) and the profile screen (listing, typing a new name, a finished profile).
#include "screens_front_fixture.h"

#include <cmath>
#include <functional>

#include "flow/worlds.h"
#include "screens/language.h"
#include "screens/profiles.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "services/user_files.h"
#include "world/model.h"

namespace {

class Profiles : public FrontScreen {
protected:
    void SetUp() override {
        FrontScreen::SetUp();
        player_name = "";
        score = 0;
        current_level = 1;
        game_completed = 0;
        level_time = 0;
        player_shape = 0;
        music_volume = 0.5f;
        sfx_volume = 0.5f;
        charge_points = 0;
        world_level_counter = 0;
        current_world = 0;
        bonus_counter = 0;
    }
    void TearDown() override {
        player_name = "";
        score = 0;
        current_level = 1;
        game_completed = 0;
        music_volume = 0.5f;
        sfx_volume = 0.5f;
        completed_level_min = 0;
        completed_level_max = 1;
        user_folder_at_start = false;
        FrontScreen::TearDown();
    }

    // The bytes of a profile file as the game writes it.
    static std::string profile_bytes(const std::string& name, int32_t s, int32_t level, int32_t done,
                                     int32_t time, int32_t shape, float music, float fx) {
        return name + "\r\n" + le32(s) + le32(level) + le32(done) + le32(time) + le32(shape) + lef(music) +
               lef(fx);
    }
};

TEST_F(Profiles, SavingWritesEveryFieldAndLoadingReadsItBack) {
    std::filesystem::create_directory("user");
    score = 12345;
    current_level = 27;
    game_completed = 1;
    level_time = 61000;
    player_shape = 1;
    music_volume = 0.37f;
    sfx_volume = 0.81f;
    save_profile("ANNA");
    EXPECT_EQ(read_file("user/ANNA.user"), profile_bytes("ANNA", 12345, 27, 1, 61000, 1, 0.37f, 0.81f));

    score = 0;
    current_level = 1;
    level_time = 5;
    player_shape = 0;
    music_volume = 0.5f;
    sfx_volume = 0.5f;
    load_profile("ANNA");
    EXPECT_EQ(player_name, "ANNA");
    EXPECT_EQ(score, 12345);
    EXPECT_EQ(current_level, 27);
    EXPECT_EQ(game_completed, 1);
    EXPECT_EQ(music_volume, 0.37f);
    EXPECT_EQ(sfx_volume, 0.81f);
    EXPECT_EQ(level_time, 5);      // kept for the record, not loaded
    EXPECT_EQ(player_shape, 0);
    EXPECT_EQ(charge_points, 2345);
    EXPECT_EQ(world_level_counter, 7);

    // The empty name saves nothing and loads nothing, but clears the completed flag.
    save_profile("");
    EXPECT_FALSE(exists("user/.user"));
    load_profile("");
    EXPECT_EQ(game_completed, 0);
    EXPECT_EQ(player_name, "ANNA");
}

TEST_F(Profiles, DerivedValuesOnLoad) {
    std::filesystem::create_directory("user");
    for (int s : {0, 4999, 5000, 12001}) {
        write_file("user/P.user", profile_bytes("P", s, 10, 0, 0, 0, 0.5f, 0.5f));
        load_profile("P");
        EXPECT_EQ(charge_points, s % 5000) << s;
        EXPECT_EQ(world_level_counter, 0);
    }
}

TEST_F(Profiles, ALevelOutsideTheRangeIsHeldToIt) {
    std::filesystem::create_directory("user");
    const struct { int32_t stored, loaded; } cases[] = {
        {-7, 1}, {0, 1}, {1, 1}, {99, 99}, {10000, 10000}, {10001, 10000}, {INT32_MAX, 10000}, {INT32_MIN, 1},
    };
    for (const auto& c : cases) {
        write_file("user/P.user", profile_bytes("P", 5, c.stored, 0, 0, 0, 0.5f, 0.5f));
        load_profile("P");
        EXPECT_EQ(current_level, c.loaded) << c.stored;
    }
}

TEST_F(Profiles, AShortOrDamagedFileReadsItsMissingPartsAsZero) {
    std::filesystem::create_directory("user");
    score = 99;
    music_volume = 0.9f;
    write_file("user/CUT.user", "CUT\r\n" + le32(777) + le32(3) + std::string("\x01\x00", 2));
    load_profile("CUT");
    EXPECT_EQ(score, 777);
    EXPECT_EQ(current_level, 3);
    EXPECT_EQ(game_completed, 0);   // cut inside the third number
    EXPECT_EQ(music_volume, 0.0f);
    EXPECT_EQ(sfx_volume, 0.0f);
    EXPECT_EQ(player_name, "CUT");
    EXPECT_EQ(read_file("user/CUT.user").size(), 15u);   // reading never rewrites the file

    // Only a name line: every number 0, and the level starts again at 1.
    write_file("user/NAME.user", "NAME");
    load_profile("NAME");
    EXPECT_EQ(score, 0);
    EXPECT_EQ(current_level, 1);

    // Volumes out of their range or not numbers at all are brought back into 0..1.
    write_file("user/ODD.user", profile_bytes("ODD", 1, 2, 0, 0, 0, 7.5f, std::nanf("")));
    load_profile("ODD");
    EXPECT_EQ(music_volume, 1.0f);
    EXPECT_EQ(sfx_volume, 0.0f);
}

TEST_F(Profiles, AnEmptyOrOverlongFileLoadsAsItsOwnValuesNeverThePreviousPlayers) {
    std::filesystem::create_directory("user");
    const struct {
        const char* name;
        std::string bytes;
        int32_t score, level;
        float music;
    } cases[] = {
        {"EMPTY", "", 0, 1, 0.0f},
        // Longer than any profile: damaged, but its start still holds the player's values.
        {"LONG", profile_bytes("LONG", 4321, 12, 0, 0, 0, 0.75f, 0.25f) + std::string(5000, 'x'), 4321, 12, 0.75f},
        {"ALLX", std::string(5000, 'x'), 0, 1, 0.0f},
    };
    for (const auto& c : cases) {
        write_file(std::string("user/") + c.name + ".user", c.bytes);
        player_name = "PREVIOUS";
        score = 999;
        current_level = 42;
        game_completed = 1;
        music_volume = 0.9f;
        sfx_volume = 0.9f;
        EXPECT_EQ(load_profile(c.name), 0) << c.name;
        EXPECT_EQ(player_name, c.name);
        EXPECT_EQ(score, c.score) << c.name;
        EXPECT_EQ(current_level, c.level) << c.name;
        EXPECT_EQ(game_completed, 0) << c.name;
        EXPECT_EQ(music_volume, c.music) << c.name;
        EXPECT_EQ(read_file(std::string("user/") + c.name + ".user"), c.bytes) << "reading never rewrites";
    }
}

TEST_F(Profiles, AFileThatCannotBeReadIsNeverLoadedNorWrittenOver) {
    std::filesystem::create_directory("user");
    // A folder where the file should be cannot be read by anyone, root included; a file without
    // read permission only by an ordinary user.
    std::filesystem::create_directory("user/DIR.user");
    std::vector<std::string> names{"DIR"};
    write_file("user/LOCKED.user", profile_bytes("LOCKED", 5000, 30, 0, 0, 0, 0.5f, 0.5f));
    std::filesystem::permissions(dir_ / "user/LOCKED.user", std::filesystem::perms::none);
    if (geteuid() != 0) names.push_back("LOCKED");
    for (const std::string& name : names) {
        player_name = "ANNA";
        score = 77;
        current_level = 3;
        game_completed = 1;
        EXPECT_EQ(load_profile(name), -1) << name;
        EXPECT_EQ(player_name, "ANNA") << name;
        EXPECT_EQ(score, 77) << name;
        EXPECT_EQ(current_level, 3) << name;
        EXPECT_EQ(game_completed, 1) << name;
        save_profile(name);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "user/DIR.user"));
    std::filesystem::permissions(dir_ / "user/LOCKED.user", std::filesystem::perms::owner_read);
    EXPECT_EQ(read_file("user/LOCKED.user"), profile_bytes("LOCKED", 5000, 30, 0, 0, 0, 0.5f, 0.5f));
    EXPECT_TRUE(log_has("USER: cannot read user/DIR.user"));
}

TEST_F(Profiles, AMissingProfileIsCreatedFromTheCurrentValues) {
    std::filesystem::create_directory("user");
    score = 50;
    current_level = 4;
    game_completed = 1;
    load_profile("NEW");
    EXPECT_EQ(player_name, "NEW");
    EXPECT_EQ(read_file("user/NEW.user"), profile_bytes("NEW", 50, 4, 0, 0, 0, 0.5f, 0.5f));
}

TEST_F(Profiles, WithoutTheUserFolderNothingIsSavedOrCreated) {
    score = 10;
    load_profile("ANNA");
    EXPECT_EQ(player_name, "ANNA");
    save_profile("ANNA");
    EXPECT_FALSE(exists("user"));
}

TEST_F(Profiles, UnsafeNamesNeverBecomeFiles) {
    std::filesystem::create_directory("user");
    std::filesystem::create_directory("user/sub");
    const std::vector<std::string> unsafe = {"../OUT", "SUB/IN", "A\\B", "A..B", "..", "A\nB",
                                             std::string("A\x01", 2) + "B", "A\x7F"};
    for (const std::string& name : unsafe) {
        player_name = "KEEP";
        save_profile(name);
        load_profile(name);
        EXPECT_EQ(player_name, "KEEP") << name;
    }
    EXPECT_FALSE(exists("OUT.user"));
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "user/sub"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "user"), {}), 1);
    for (const std::string name : {"ANNA", "A.B", "MR X", "#1!"}) EXPECT_TRUE(profile_name_is_safe(name)) << name;
}

TEST_F(Profiles, ANameIsLookedUpRegardlessOfCaseAndSavedBackToTheSameFile) {
    std::filesystem::create_directory("user");
    write_file("user/anna.user", profile_bytes("anna", 700, 12, 0, 0, 0, 0.25f, 0.75f));
    load_profile("ANNA");
    EXPECT_EQ(score, 700);
    EXPECT_EQ(current_level, 12);
    score = 800;
    save_profile(player_name);
    EXPECT_FALSE(exists("user/ANNA.user"));
    EXPECT_EQ(read_file("user/anna.user"), profile_bytes("ANNA", 800, 12, 0, 0, 0, 0.25f, 0.75f));

    // An exact match wins over one that differs in case.
    write_file("user/ANNA.user", profile_bytes("ANNA", 1, 1, 0, 0, 0, 0.5f, 0.5f));
    EXPECT_EQ(profile_path("ANNA"), "user/ANNA.user");
    EXPECT_EQ(profile_path("BOB"), "user/BOB.user");
}

// The profile screen's menu starts at (250, 100); rows are 32 pixels high.
int row_y(int row) { return 100 + 32 * row + 16; }

TEST_F(Profiles, TypingANameAndChoosingItCreatesItsFile) {
    std::filesystem::create_directory("user");
    score = 900;   // CREATE starts the new profile afresh
    current_level = 33;
    // CREATE (row 0), then the name: lower case is raised, refused characters vanish, a second
    // dot in a row is dropped, Backspace takes the last letter back.
    script(click(1, 320, row_y(0)) + "6 text an/n:a..b\n7 key 8 down\n8 key 8 up\n9 key 13 down\n10 key 13 up\n" +
           click(30, 320, row_y(0)));
    EXPECT_EQ(profile_screen(), 0);
    EXPECT_EQ(player_name, "ANNA.");
    EXPECT_EQ(read_file("user/ANNA..user"), profile_bytes("ANNA.", 0, 1, 0, 0, 0, 0.5f, 0.5f));
    EXPECT_EQ(current_level, 1);
    EXPECT_EQ(world_level_counter, 1);
    EXPECT_EQ(bonus_counter, 1);
    EXPECT_EQ(current_menu, nullptr);
}

TEST_F(Profiles, TheTwentyFourthCharacterIsRefused) {
    std::filesystem::create_directory("user");
    script(click(1, 320, row_y(0)) + "6 text " + std::string(30, 'q') + "\n40 key 13 down\n" + click(60, 320, row_y(0)));
    EXPECT_EQ(profile_screen(), 0);
    EXPECT_EQ(player_name, std::string(23, 'Q'));
}

TEST_F(Profiles, AnEmptyOrBlankNameIsRefusedOnEnter) {
    std::filesystem::create_directory("user");
    // CREATE, Enter with nothing typed, two blanks and Enter, the blanks taken back, a real name.
    script(click(1, 320, row_y(0)) + "6 key 13 down\n7 key 13 up\n10 text   \n12 key 13 down\n13 key 13 up\n" +
           "15 key 8 down\n16 key 8 up\n17 key 8 down\n18 key 8 up\n20 text zoe\n22 key 13 down\n23 key 13 up\n" +
           click(30, 320, row_y(0)));
    EXPECT_EQ(profile_screen(), 0);
    EXPECT_EQ(player_name, "ZOE");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("user")) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"ZOE.user"});
}

TEST_F(Profiles, AListedProfileIsChosenAndItsLevelSetsTheCounters) {
    std::filesystem::create_directory("user");
    write_file("user/BOB.user", profile_bytes("BOB", 12001, 27, 0, 0, 0, 0.2f, 0.3f));
    write_file("user/anna.user", profile_bytes("anna", 5, 3, 0, 0, 0, 0.6f, 0.7f));
    write_file("user/notes.txt", "not a profile");
    // Listed in the folder's order: BOB, anna, then CREATE and BACK. Choose BOB.
    script(click(1, 320, row_y(0)));
    EXPECT_EQ(profile_screen(), 0);
    EXPECT_EQ(player_name, "BOB");
    EXPECT_EQ(score, 12001);
    EXPECT_EQ(charge_points, 2001);
    EXPECT_EQ(world_level_counter, 7);
    EXPECT_EQ(bonus_counter, 2);
    EXPECT_EQ(current_world, 2);
    EXPECT_TRUE(log_has("USER: 1 BOB.user"));
    EXPECT_TRUE(log_has("USER: 2 anna.user"));
    EXPECT_FALSE(log_has("notes.txt"));
}

TEST_F(Profiles, BackLeavesWithTheLastListedProfileLoaded) {
    std::filesystem::create_directory("user");
    write_file("user/ANNA.user.bak", "old");   // listed as ANNA, read from ANNA.user
    write_file("user/ANNA.user", profile_bytes("ANNA", 42, 5, 0, 0, 0, 0.5f, 0.5f));
    // Rows: ANNA, ANNA, CREATE, BACK.
    script(click(1, 320, row_y(3)));
    EXPECT_EQ(profile_screen(), -1);
    EXPECT_EQ(player_name, "ANNA");
    EXPECT_EQ(score, 42);
    EXPECT_EQ(read_file("user/ANNA.user.bak"), "old");
}

TEST_F(Profiles, WithoutTheUserFolderOnlyCreateAndBackAreOffered) {
    player_name = "BEFORE";
    script(click(1, 320, row_y(1)));
    EXPECT_EQ(profile_screen(), -1);
    EXPECT_EQ(player_name, "BEFORE");
    EXPECT_FALSE(exists("user"));
}

TEST_F(Profiles, AFinishedProfileIsRefusedUnlessItsLevelIsOutsideTheRange) {
    std::filesystem::create_directory("user");
    completed_level_min = 10;
    completed_level_max = 40;
    write_file("user/DONE.user", profile_bytes("DONE", 1, 40, 1, 0, 0, 0.5f, 0.5f));
    write_file("user/LATE.user", profile_bytes("LATE", 2, 41, 1, 0, 0, 0.5f, 0.5f));
    // Rows: DONE, LATE, CREATE, BACK. DONE is refused: the box's OK button lies at
    // (288..352, 220..252); then LATE is taken.
    script(click(1, 320, row_y(0)) + click(20, 320, 230) + click(40, 320, row_y(1)));
    EXPECT_EQ(profile_screen(), 0);
    EXPECT_EQ(player_name, "LATE");
    EXPECT_EQ(game_completed, 0);
    EXPECT_GE(testmode_frame(), 42);   // the refusal box was there until its OK was clicked
    // The file keeps its flag; only the game's memory clears it.
    EXPECT_EQ(read_file("user/LATE.user"), profile_bytes("LATE", 2, 41, 1, 0, 0, 0.5f, 0.5f));
}

TEST_F(Profiles, AnUnreadableProfileIsListedAndPickingItKeepsThePlayerBefore) {
    std::filesystem::create_directory("user");
    write_file("user/BOB.user", profile_bytes("BOB", 12001, 27, 0, 0, 0, 0.2f, 0.3f));
    std::filesystem::create_directory("user/BROKEN.user");
    // Rows: BOB, BROKEN, CREATE, BACK. BROKEN is refused with a box whose OK button lies at
    // (288..352, 170..202), over CREATE, which a click there would otherwise hit; then BACK.
    script(click(1, 320, row_y(1)) + click(20, 320, 180) + click(40, 320, row_y(3)));
    EXPECT_EQ(profile_screen(), -1);
    EXPECT_EQ(player_name, "BOB");
    EXPECT_EQ(score, 12001);
    save_profile(player_name);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "user/BROKEN.user"));
}

TEST_F(Profiles, AFailedSaveKeepsTheFileBeforeAndTellsThePlayer) {
    std::filesystem::create_directory("user");
    user_folder_at_start = true;
    score = 10;
    save_profile("ANNA");
    save_profile("BOB");
    const std::string before = read_file("user/ANNA.user");
    ASSERT_FALSE(before.empty());
    score = 20;
    // The folder gone (made read-only, it would still be written by root), and a file that
    // cannot be replaced. Each time a box tells the player and waits for its OK button at
    // (288..352, 90..122).
    const struct { const char* what; std::function<void()> spoil, mend; const char* name; } cases[] = {
        {"folder gone", [&] { std::filesystem::rename(dir_ / "user", dir_ / "gone"); },
         [&] { std::filesystem::rename(dir_ / "gone", dir_ / "user"); }, "ANNA"},
        {"a folder in the file's place", [&] { std::filesystem::remove(dir_ / "user/BOB.user");
                                               std::filesystem::create_directory(dir_ / "user/BOB.user"); },
         [] {}, "BOB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        script(click(1, 320, 100));
        save_profile(c.name);
        EXPECT_GE(testmode_frame(), 3) << "the box waited for its OK";
        c.mend();
        EXPECT_TRUE(log_has(std::string("USER: user/") + c.name + ".user could not be saved"));
    }
    EXPECT_EQ(read_file("user/ANNA.user"), before);

    // Without a user/ folder at start-up nothing was to be saved, and nothing is told.
    user_folder_at_start = false;
    std::filesystem::remove_all(dir_ / "user");
    script("");
    save_profile("ANNA");
    EXPECT_EQ(testmode_frame(), 0);
}

TEST_F(Profiles, ManyProfilesComeAPageAtATimeWithEveryButtonOnTheScreen) {
    // 640 x 480: eleven rows of 32 pixels below the column's top at 100. Nine profiles, CREATE
    // and BACK fit as one column; thirty come seven to a page, then the page button (row 7),
    // CREATE (row 8) and BACK (row 9).
    auto make_profiles = [&](int n) {
        std::filesystem::remove_all(dir_ / "user");
        std::filesystem::create_directory(dir_ / "user");
        for (int i = 0; i < n; ++i) {
            const std::string name = std::string("P") + char('0' + i / 10) + char('0' + i % 10);
            write_file("user/" + name + ".user", profile_bytes(name, i, 1 + i, 0, 0, 0, 0.5f, 0.5f));
        }
    };
    struct Case {
        int profiles;
        std::string clicks;
        int result;
        std::string player;
    };
    const Case cases[] = {
        {9, click(1, 320, row_y(8)), 0, "P08"},
        {9, click(1, 320, row_y(10)), -1, "P08"},   // BACK, with the last listed loaded
        // The page button three times: the fourth page holds P21 to P27.
        {30, click(1, 320, row_y(7)) + click(10, 320, row_y(7)) + click(20, 320, row_y(7)) + click(30, 320, row_y(2)),
         0, "P23"},
        // Five turns come back to the first page.
        {30, click(1, 320, row_y(7)) + click(10, 320, row_y(7)) + click(20, 320, row_y(7)) + click(30, 320, row_y(7)) +
             click(40, 320, row_y(7)) + click(50, 320, row_y(0)),
         0, "P00"},
        {30, click(1, 320, row_y(9)), -1, "P29"},
        // CREATE, a name, and the new name first in the column, also after a turn of the page.
        {30, click(1, 320, row_y(8)) + "6 text new\n7 key 13 down\n8 key 13 up\n" + click(10, 320, row_y(8)) +
             click(20, 320, row_y(0)),
         0, "NEW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        make_profiles(c.profiles);
        script(c.clicks);
        EXPECT_EQ(profile_screen(), c.result);
        EXPECT_EQ(player_name, c.player);
    }
}

}  // namespace
