// Text lines, the OK button, the hint box and the message box on a dummy-driver display with the
// built-in font (12 pixels a character, 22 a line). The boxes wait for clicks: the hint's click is
// fed before the call, the message box gets its clicks from an SDL timer pushing mouse events,
// which its frames then pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/sys.h"
#include "screens/language.h"
#include "services/display.h"
#include "services/resources.h"
#include "widgets/text.h"
#include "widgets_fixture.h"
#include "world_fixture.h"

namespace {

const rgb parchment{200, 180, 120};
const rgb pointer_colour{0, 255, 0};
const rgb pointing_hand{255, 0, 255};
const rgb ok_colour{255, 128, 0};
const rgb blue{0, 0, 255};
const rgb white{255, 255, 255};

class WidgetsText : public WidgetDisplay {
protected:
    void SetUp() override {
        WidgetDisplay::SetUp();
        fresh_world();
        screen_center_x = 320;
        screen_center_y = 240;
        parchment_image = solid_picture(8, 8, {parchment});
        hand_image = solid_picture(64, 64, {{1, 1, 1}, pointer_colour, pointing_hand, ok_colour});
        lang_text[33] = "footer";
    }
    void TearDown() override {
        for (int* handle : {&parchment_image, &hand_image}) {
            rt_handle_release(*handle);
            *handle = 0;
        }
        lang_text[33] = "";
        SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
        inp_clear_mouse();
        fresh_world();
    }
};

// Where the ink of `text` starts when font_draw_text puts it at x = 0 at the current scale.
int ink_offset(const std::string& text) {
    gfx_clear();
    font_draw_text(text, 0, 100);
    const int x = find_ink().x0;
    gfx_clear();
    return x;
}

TEST_F(WidgetsText, DrawTextCentresOnTheDisplayWithFourPixelsSlack) {
    struct Case {
        std::string text;
        double scale;
        int center;
        int x;
    } cases[] = {
        {"HHHH", 1.0, 1, 320 - 52 / 2},        // 48 wide
        {"HHHH", 2.0, 1, 320 - 100 / 2},
        {"H", 1.25, 1, 320 - 19 / 2},          // truncation of 15 + 4, then of its half
        {"HHHH", 1.0, 0, 77},
        {"HHHH", 1.0, 2, 77},                  // only 1 centres
    };
    for (const Case& c : cases) {
        gfx_set_scale(c.scale, c.scale);
        const int offset = ink_offset(c.text);
        EXPECT_EQ(draw_text(c.text, 77, 100, c.center, 0), 0);
        EXPECT_EQ(find_ink().x0, c.x + offset) << c.text << " at scale " << c.scale;
    }
}

TEST_F(WidgetsText, OutlineIsDarkGreyAtAlphaPointEightAndRestoresTheState) {
    // A pixel of the plain text's leftmost column: left of it only the outline copy drawn one
    // pixel to the left lands.
    gfx_clear();
    draw_text("I", 100, 100, 0, 0);
    const ink_box plain = find_ink();
    int row = plain.y0;
    while (pixel_at(plain.x0, row) != white) ++row;

    gfx_clear();
    gfx_set_alpha(1.0);
    draw_text("I", 100, 100, 0, 1);
    EXPECT_EQ(find_ink().x0, plain.x0 - 1);
    // 12 at alpha 0.8 over black.
    EXPECT_TRUE(near(pixel_at(plain.x0 - 1, row), {10, 10, 10}, 1)) << pixel_at(plain.x0 - 1, row);
    EXPECT_EQ(pixel_at(plain.x0, row), white);
    int r = 0, g = 0, b = 0;
    gfx_get_color(r, g, b);
    EXPECT_EQ((rgb{r, g, b}), white);
    EXPECT_EQ(gfx_get_alpha(), 1.0);
}

TEST_F(WidgetsText, OkButtonTakesClicksOnItsUpperHalfOnly) {
    // Button centred on 320 with its top at 300: inside is 288 < x < 352, 300 < y < 332.
    struct Case {
        int px, py;
        bool click;
        int result;
    } cases[] = {
        {320, 310, true, 1},  {289, 301, true, 1},  {351, 331, true, 1},  {288, 310, true, 0},
        {352, 310, true, 0},  {320, 300, true, 0},  {320, 332, true, 0},  {320, 340, true, 0},
        {320, 310, false, 0},
    };
    for (const Case& c : cases) {
        if (c.click) click_at(c.px, c.py);
        inp_feed_pointer(c.px, c.py);
        gfx_clear();
        EXPECT_EQ(ok_button(320, 300), c.result) << c.px << ", " << c.py;
        EXPECT_EQ(inp_button_clicks(1), 0) << "the click is used up either way";
    }
    // The button and then the pointer over it.
    EXPECT_EQ(pixel_at(290, 302), ok_colour);
    EXPECT_EQ(pixel_at(322, 312), pointer_colour);
}

TEST_F(WidgetsText, HintBoxOpensAwayFromThePointAndSplitsLines) {
    struct Case {
        std::string text;
        int y, top;
        std::vector<bool> lines;   // rows 1..3 hold text
    } cases[] = {
        {"first|second", 240, 300, {true, true, false}},
        {"first|second", 241, 10, {true, true, false}},
        {"|second", 100, 300, {false, true, false}},
        {"first|", 400, 10, {true, false, false}},
        {"", 400, 10, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at y " + std::to_string(c.y));
        gfx_clear();
        click_at(500, 20);   // the click that closes the box
        const int before = sys_time_ms();
        EXPECT_EQ(show_hint(c.text, 500, c.y), 0);
        EXPECT_LT(sys_time_ms() - before, 1000);

        EXPECT_EQ(pixel_at(20, c.top + 3), parchment);
        EXPECT_EQ(pixel_at(409, c.top + 144), parchment);
        EXPECT_EQ(pixel_at(20, c.top + 146), (rgb{0, 0, 0}));
        EXPECT_EQ(pixel_at(502, c.y + 2), pointing_hand);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(box_has(75, c.top + 20 * n + 4, 380, c.top + 20 * n + 17, blue), c.lines[n - 1])
                << "line " << n;
        EXPECT_TRUE(box_has(75, c.top + 124, 380, c.top + 137, {40, 40, 40})) << "the footer";
        int r = 0, g = 0, b = 0;
        gfx_get_color(r, g, b);
        EXPECT_EQ((rgb{r, g, b}), (rgb{40, 40, 40}));
        EXPECT_EQ(gfx_get_blend(), 3);
    }
}

// Mouse events pushed into SDL's queue from its timer thread, one batch per timer.
struct pushed_click {
    int x, y;
    bool press = true;   // false: the pointer only moves there
    std::atomic<bool> sent{false};
};

Uint32 push_click(Uint32, void* param) {
    auto* click = static_cast<pushed_click*>(param);
    click->sent = true;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = click->x;
    e.motion.y = click->y;
    SDL_PushEvent(&e);
    if (!click->press) return 0;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event b{};
        b.type = type;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.x = click->x;
        b.button.y = click->y;
        SDL_PushEvent(&b);
    }
    return 0;
}

TEST_F(WidgetsText, MessageBoxClosesOnlyOnItsOkButton) {
    struct Case {
        std::vector<std::string> lines;
        int ok_y;
    } cases[] = {
        {{"one", "two", "three"}, 300},
        {{}, 225},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.lines.size());
        SCOPED_TRACE(n);
        gfx_clear();
        // A click beside the button, used up and forgotten: moving onto the button afterwards
        // does not close the box, the next click there does.
        pushed_click beside{c.ok_y == 300 ? 150 : 400, c.ok_y + 10};
        pushed_click over{330, c.ok_y + 10, false};
        pushed_click on{330, c.ok_y + 10};
        SDL_TimerID timers[] = {SDL_AddTimer(100, push_click, &beside),
                                SDL_AddTimer(250, push_click, &over),
                                SDL_AddTimer(450, push_click, &on)};
        for (SDL_TimerID timer : timers) EXPECT_TRUE(timer);
        EXPECT_EQ(show_message_box(120, 200, c.lines, 2500, 0), 0);
        EXPECT_TRUE(on.sent) << "closed before the click on OK";
        for (SDL_TimerID timer : timers) SDL_RemoveTimer(timer);

        // Parchment from (120, 180), 400 wide and 25 n + 105 high.
        const int bottom = 180 + 25 * n + 105 - 1;
        EXPECT_EQ(pixel_at(121, 181), parchment);
        EXPECT_EQ(pixel_at(519, bottom), parchment);
        EXPECT_NE(pixel_at(121, bottom + 2), parchment);
        EXPECT_NE(pixel_at(521, 181), parchment);
        EXPECT_EQ(pixel_at(290, c.ok_y + 2), ok_colour);
        EXPECT_EQ(pixel_at(332, c.ok_y + 12), pointer_colour);
    }
}

// Every line is centred on the screen, whatever x the box is given.
TEST_F(WidgetsText, MessageBoxLinesAreCentredOnTheScreen) {
    const std::vector<std::string> lines{"one", "three"};
    const int offsets[] = {ink_offset(lines[0]), ink_offset(lines[1])};
    pushed_click on{330, 200 + 25 * 2 + 25 + 10};
    SDL_TimerID timer = SDL_AddTimer(100, push_click, &on);
    ASSERT_TRUE(timer);
    gfx_clear();
    show_message_box(20, 200, lines, 10000, 1);
    SDL_RemoveTimer(timer);
    for (int i = 0; i < 2; ++i) {
        const ink_box box = find_ink(0, 200 + 25 * i + 4, 639, 200 + 25 * i + 17, &white);
        const int w = 12 * static_cast<int>(lines[i].size());
        EXPECT_EQ(box.x0, 320 - (w + 4) / 2 + offsets[i]) << lines[i];
    }
}

}  // namespace
