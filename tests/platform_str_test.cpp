// Text and number helpers: string conversions, Latin-1/UTF-8 edges, random ranges, the sine of
// degrees, truncation, and the date and clock texts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/math.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "text_pattern.h"

// Leading white space is skipped, then one sign at most, then digits up to the first other
// character. "+-3" has no digit after its sign and gives 0, while "0x10" stops at the x with 0.
// Values beyond the int range stick at its ends. The last case gives its length explicitly so that
// the zero byte is part of the text; reading stops there with 5.
TEST(PlatformStr, ToInt) {
    struct Case { std::string text; int value; };
    const Case cases[] = {
        {"", 0},
        {"42", 42},
        {"  42", 42},
        {" \t\r\n\v\f7", 7},
        {"-17", -17},
        {"+5", 5},
        {"12abc", 12},
        {"3 4", 3},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {"- 3", 0},
        {"0x10", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {std::string("5\0" "9", 3), 5},
    };
    for (const Case& c : cases) EXPECT_EQ(str_to_int(c.text), c.value) << '"' << c.text << '"';
}

TEST(PlatformStr, FromIntUpperAndFind) {
    EXPECT_EQ(str_from_int(0), "0");
    EXPECT_EQ(str_from_int(-305), "-305");
    EXPECT_EQ(str_from_int(2147483647), "2147483647");
    // Only a..z change: Latin-1 letters and everything else stay.
    EXPECT_EQ(str_upper_ascii("debug Mode_1 \xe9\xe0"), "DEBUG MODE_1 \xe9\xe0");

    // Positions count from 1 and 0 means not found. In "a.lang.lang" a start of 3 passes over the
    // match at 2 and finds the one at 7. An empty needle finds nothing, unlike std::string::find.
    struct Case { std::string text, needle; int start, pos; };
    const Case cases[] = {
        {"english.lang", ".lang", 1, 8},
        {"a.lang.lang", ".lang", 3, 7},
        {"abc", "a", 1, 1},
        {"abc", "c", 3, 3},
        {"abc", "a", 2, 0},
        {"abc", "x", 1, 0},
        {"abc", "abcd", 1, 0},
        {"abc", "b", 0, 2},      // a start before the text counts from its beginning
        {"abc", "b", 9, 0},
        {"", "a", 1, 0},
        {"abc", "", 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(str_find(c.text, c.needle, c.start), c.pos) << c.text << " / " << c.needle;
}

TEST(PlatformStr, Latin1AndUtf8) {
    std::string all;
    // Every byte but zero makes the round trip: 127 stay single and 128 become two bytes, 383 in
    // UTF-8.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(str_utf8_to_latin1(str_latin1_to_utf8(all)), all);
    EXPECT_EQ(str_latin1_to_utf8("\xe8"), "\xc3\xa8");
    // What has no Latin-1 form becomes one question mark per character, not per byte: the
    // four-byte emoji gives a single one. A sequence broken off by another character does not
    // swallow it, so the x survives.
    struct Case { std::string utf8, latin1; };
    const Case cases[] = {
        {"caf\xc3\xa9", "caf\xe9"},
        {"\xe2\x82\xac", "?"},           // the euro sign is past U+00FF
        {"\xf0\x9f\x98\x80x", "?x"},     // so is an emoji
        {"\x80x", "?x"},                 // a stray continuation byte
        {"\xc3", "?"},                   // cut short at the end
        {"\xc3x", "?x"},                 // cut short by another character
    };
    for (const Case& c : cases) EXPECT_EQ(str_utf8_to_latin1(c.utf8), c.latin1);
}

TEST(PlatformMath, RandomRangesAreClosedInEitherOrder) {
    math_random_seed(1234);
    struct Case { int a, b; };
    // With 255 equally likely values, the chance that 4000 draws miss a given end is below one in
    // a million, and the fixed seed makes each run repeat the same draws.
    for (Case c : {Case{1, 10}, Case{10, 1}, Case{-3, 3}, Case{3, -3}, Case{255, 1}, Case{7, 7}}) {
        int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        bool saw_lo = false, saw_hi = false;
        for (int i = 0; i < 4000; ++i) {
            int v = math_random_int(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            saw_lo |= v == lo;
            saw_hi |= v == hi;
        }
        EXPECT_TRUE(saw_lo && saw_hi) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 4000; ++i) {
        // The first bound can come up and the second cannot, whichever is larger.
        double up = math_random_real(2.0, 3.0);
        EXPECT_TRUE(up >= 2.0 && up < 3.0) << up;
        double down = math_random_real(3.0, 2.0);   // from 3 down towards, not including, 2
        EXPECT_TRUE(down <= 3.0 && down > 2.0) << down;
    }
    EXPECT_EQ(math_random_real(5.0, 5.0), 5.0);

    // The same seed has to restart the same sequence.
    math_random_seed(99);
    int first = math_random_int(0, 1'000'000);
    math_random_seed(99);
    EXPECT_EQ(math_random_int(0, 1'000'000), first);
}

TEST(PlatformMath, SineOfDegreesAndTruncation) {
    // Double precision is observable: sin 30 degrees is just below 0.5.
    EXPECT_EQ(rt_float_to_int(math_sin_deg(30.0) * 64), 31);
    EXPECT_EQ(rt_float_to_int(math_sin_deg(150.0) * 64), 31);
    EXPECT_DOUBLE_EQ(math_sin_deg(90.0), 1.0);
    EXPECT_DOUBLE_EQ(math_sin_deg(-90.0), -1.0);
    // Pi has no exact double, so its sine comes out near 1e-16 and not as 0.
    EXPECT_NEAR(math_sin_deg(180.0), 0.0, 1e-15);

    // Fractions are cut towards zero, so -0.5 gives 0 and not -1. A plain C++ cast is undefined
    // for NaN and for values beyond int; here they give 0 and the nearest limit.
    struct Case { double x; int v; };
    const Case cases[] = {{2.9, 2}, {-2.9, -2}, {0.0, 0}, {-0.5, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(rt_float_to_int(c.x), c.v) << c.x;
}

TEST(PlatformSys, DateAndClockText) {
    // English month names whatever the locale, so that log file names are the same everywhere.
    const std::string date = sys_date_text();
    ASSERT_TRUE(matches_pattern(date, "## @@@ ####")) << date;
    const std::string months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec";
    // In the pattern above the month takes the three characters from index 3.
    EXPECT_NE(months.find(date.substr(3, 3)), std::string::npos) << date;
    EXPECT_TRUE(matches_pattern(sys_clock_text(), "##:##:##")) << sys_clock_text();
}

TEST(PlatformSys, ConsoleLinesAreUtf8WithCrLf) {
    testing::internal::CaptureStdout();
    // The Latin-1 byte e8 has to come out as the pair c3 a8, and the line end as CR LF on every
    // platform.
    sys_print_line("Last OUT \xe8 null!!!!");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Last OUT \xc3\xa8 null!!!!\r\n");
}

TEST(PlatformSys, ClockStartsLargeAndNeverGoesBack) {
    int a = sys_time_ms();
    // Ten million milliseconds are a little under three hours.
    EXPECT_GE(a, 10'000'000);
    sys_sleep_ms(3);
    int b = sys_time_ms();
    EXPECT_GE(b - a, 3);
}

TEST(PlatformSys, ManagedBytesAndCollect) {
    // Clears what earlier tests released, so that the collects below report only the 5000 bytes
    // tracked here.
    sys_collect_garbage();
    int before = sys_managed_bytes();
    sys_track_bytes(5000);
    EXPECT_EQ(sys_managed_bytes(), before + 5000);
    // Bytes still in use are not reported as freed. Only the negative count below moves them to
    // the freed tally, which one collect reports and empties.
    EXPECT_EQ(sys_collect_garbage(), 0);
    sys_track_bytes(-5000);
    EXPECT_EQ(sys_managed_bytes(), before);
    EXPECT_EQ(sys_collect_garbage(), 5000);
    EXPECT_EQ(sys_collect_garbage(), 0);
}

TEST(PlatformSys, ArgumentsAfterTheProgramPath) {
    char prog[] = "quillimo", a1[] = "debug", a2[] = "x y";
    char* argv[] = {prog, a1, a2, nullptr};
    sys_set_args(3, argv);
    // The program path is not counted: numbering starts at 1, and an index of 0 or past the end
    // gives an empty string.
    EXPECT_EQ(sys_arg_count(), 2);
    EXPECT_EQ(sys_arg(1), "debug");
    EXPECT_EQ(sys_arg(2), "x y");
    EXPECT_EQ(sys_arg(0), "");
    EXPECT_EQ(sys_arg(3), "");
    // The arguments are kept globally, so they are emptied here for whatever runs next; a null
    // array is accepted with a count of 0.
    sys_set_args(0, nullptr);
    EXPECT_EQ(sys_arg_count(), 0);
}

TEST(PlatformSys, ShellOpenRefusesAnythingButWebAddresses) {
    // "HTTP:x" names a web scheme but has no slashes after it, and still has to be refused. Each
    // refusal must be reported on stderr.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-h", "", "ftp://x", "HTTP:x"}) {
        testing::internal::CaptureStderr();
        sys_shell_open(url);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refusing"), std::string::npos) << url;
    }
}
