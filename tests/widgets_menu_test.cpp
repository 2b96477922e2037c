// The menu widget on a real (dummy-driver) display with the built-in font (12 pixels a character,
// 22 a line): layout and widening, hover and click handling, sliders, choice lists, submenus,
// and what clear_menus leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "widgets/menu.h"
#include "widgets_fixture.h"

namespace {

const rgb hover_colour{200, 0, 0};
const rgb normal_colour{0, 0, 200};
const rgb black{0, 0, 0};

class WidgetsMenu : public WidgetDisplay {
protected:
    void SetUp() override {
        WidgetDisplay::SetUp();
        clear_menus();
        menu_command = "";
        menu_value = 0;
        inp_feed_pointer(-50, -50);
        strip = solid_picture(128, 32, {hover_colour, normal_colour});
    }
    void TearDown() override {
        clear_menus();
        rt_handle_release(strip);
    }

    // One frame of a screen: clear, update the current menu.
    static std::string frame() {
        gfx_clear();
        return run_current_menu();
    }
    static std::string click_frame(int x, int y) {
        click_at(x, y);
        return frame();
    }

    int strip = 0;
};

TEST_F(WidgetsMenu, CreateMenuPlacesAndRegisters) {
    const int serial = menu_serial;
    tmenu_ref a = create_menu(-1, -1, strip, 0, 1);
    EXPECT_EQ(a->x, 320);
    EXPECT_EQ(a->y, 240);
    EXPECT_EQ(a->serial, serial + 1);
    EXPECT_EQ(a->tint_off, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(current_menu, a);

    tmenu_ref b = create_menu(20, -1, strip, 0, 1);
    EXPECT_EQ(b->x, 20);
    EXPECT_EQ(b->serial, serial + 2);
    EXPECT_EQ(current_menu, b);
    EXPECT_EQ(list_count(*menu_list), 2);
    a->make_current();
    EXPECT_EQ(current_menu, a);
}

TEST_F(WidgetsMenu, KeysAreUpperCasedLettersOnly) {
    struct Case {
        std::string label, key, reported;
    } cases[] = {
        {"Play", "", "PLAY"},
        {"x", "Play_anna", "PLAY_ANNA"},
        {"\xe9t\xe9 1-b", "", "\xe9T\xe9 1-B"},   // Latin-1 letters and the rest keep their case
    };
    for (const Case& c : cases) {
        clear_menus();
        tmenu_ref menu = create_menu(100, 100, strip, 0, 1);
        menu->add_item(c.label, c.key, nullptr, 0);
        EXPECT_EQ(click_frame(110, 110), c.reported) << c.label;
        EXPECT_EQ(menu_command, c.reported);
    }
}

TEST_F(WidgetsMenu, WideLabelWidensTheButtonAboutItsCentre) {
    struct Case {
        int frame_width, label_chars;
        float stretch;
        int shift;
    } cases[] = {
        {128, 10, 1.0f, 0},                   // 120 pixels fit
        {128, 17, 204.0f / 128 + 0.15f, 47},  // truncation of 128 * 0.74375 / 2
        {192, 25, 1.7125f, 68},               // 300 on 192, the ratio of 200 on 128
    };
    for (const Case& c : cases) {
        clear_menus();
        const int wide_strip = solid_picture(c.frame_width, 32, {hover_colour, normal_colour});
        tmenu_ref menu = create_menu(200, 100, wide_strip, 0, 1);
        tmenu_ref entry = menu->add_item(std::string(c.label_chars, 'H'), "", nullptr, 0);
        SCOPED_TRACE(c.label_chars);
        EXPECT_EQ(entry->stretch_x, c.stretch);
        EXPECT_EQ(entry->x, 200 - c.shift);
        EXPECT_EQ(entry->right, 200 + c.frame_width + c.shift);

        frame();
        const int drawn = static_cast<int>(c.frame_width * c.stretch);
        EXPECT_EQ(pixel_at(entry->x + 1, 101), normal_colour);
        EXPECT_EQ(pixel_at(entry->x + drawn - 2, 101), normal_colour);
        EXPECT_EQ(pixel_at(entry->x + drawn + 2, 101), black);
        EXPECT_EQ(pixel_at(entry->x - 2, 101), black);
        rt_handle_release(wide_strip);
    }
}

TEST_F(WidgetsMenu, HoverNeedsThePointerStrictlyInsideARow) {
    // Rows 100..132 and 132..164, buttons from x 100 to 228.
    tmenu_ref menu = create_menu(100, 100, strip, 0, 1);
    menu->add_item("A", "", nullptr, 0);
    menu->add_item("B", "", nullptr, 0);
    struct Case {
        int px, py;
        bool first, second;
    } cases[] = {
        {101, 101, true, false}, {227, 131, true, false}, {150, 132, false, false},
        {150, 133, false, true}, {100, 110, false, false}, {228, 110, false, false},
        {150, 100, false, false}, {150, 164, false, false},
    };
    for (const Case& c : cases) {
        inp_feed_pointer(c.px, c.py);
        frame();
        SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
        EXPECT_EQ(pixel_at(103, 103), c.first ? hover_colour : normal_colour);
        EXPECT_EQ(pixel_at(103, 135), c.second ? hover_colour : normal_colour);
    }
}

TEST_F(WidgetsMenu, UpdateUsesUpEveryClickOfTheFrame) {
    tmenu_ref menu = create_menu(100, 100, strip, 0, 1);
    menu->add_item("Go", "", nullptr, 0);

    // A click beside every entry does nothing, and the next frame does not see it either.
    click_at(50, 50);
    EXPECT_EQ(frame(), "");
    inp_feed_pointer(110, 110);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(menu_command, "");

    // A click on the entry is reported once; later tests of the frame see no click.
    EXPECT_EQ(click_frame(110, 110), "GO");
    EXPECT_EQ(inp_button_clicks(1), 0);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(menu_command, "");

    // The update leaves the blend as it found it, alpha at 1.
    gfx_set_blend(1);
    menu->set_alphas(0.5f, 0.5f);
    menu->add_item("Half", "", nullptr, 0);
    frame();
    EXPECT_EQ(gfx_get_blend(), 1);
    EXPECT_EQ(gfx_get_alpha(), 1.0);
}

TEST_F(WidgetsMenu, SliderStepsByHalfAndClamps) {
    struct Case {
        int value, min, max, px;
        int expected;
    } cases[] = {
        {100, 0, 100, 200, 100},   // right half at the top stays
        {0, 0, 100, 110, 0},       // left half at the bottom stays
        {50, 0, 100, 164, 60},     // exactly x + W/2 counts as the right half
        {50, 0, 100, 163, 40},
        {50, 0, 100, 101, 40},
        {95, 0, 100, 200, 100},    // clamped to max
        {35, 30, 80, 101, 30},     // clamped to min
    };
    for (const Case& c : cases) {
        clear_menus();
        tmenu_ref menu = create_menu(100, 100, strip, 0, 1);
        tmenu_ref slider = menu->add_slider("Vol", "", c.value, c.min, c.max, 10, 0);
        EXPECT_EQ(slider->target, nullptr);
        menu_value = -1;
        EXPECT_EQ(click_frame(c.px, 110), "VOL");
        EXPECT_EQ(slider->value, c.expected) << c.value << " clicked at " << c.px;
        EXPECT_EQ(menu_value, c.expected);
    }
}

TEST_F(WidgetsMenu, SliderBarShowsThePercentage) {
    // Track from x 112, 102 wide, at y 122; the bar is 103 * value / 100 wide.
    tmenu_ref menu = create_menu(100, 100, strip, 0, 1);
    tmenu_ref slider = menu->add_slider("V", "", 50, 0, 100, 10, 0);
    const rgb white{255, 255, 255}, grey{64, 64, 64};
    frame();
    EXPECT_EQ(pixel_at(112, 126), white);
    EXPECT_EQ(pixel_at(112 + 50, 126), white);
    EXPECT_EQ(pixel_at(112 + 51, 126), grey);
    EXPECT_EQ(pixel_at(112 + 101, 126), grey);
    slider->value = 100;
    frame();
    EXPECT_EQ(pixel_at(112 + 102, 126), white) << "at 100 the bar passes the track by a pixel";
}

TEST_F(WidgetsMenu, ChoiceListCyclesAndShowsTheNewText) {
    tmenu_ref menu = create_menu(100, 100, strip, 0, 1);
    tmenu_ref choice = menu->add_choice({"One", "Two", "Three"}, "PICK", nullptr, 0);
    EXPECT_EQ(choice->label, "One");
    for (int expected : {1, 2, 0, 1}) {
        EXPECT_EQ(click_frame(110, 110), "PICK");
        EXPECT_EQ(choice->choice, expected);
        EXPECT_EQ(menu_value, expected);
        EXPECT_EQ(choice->label, choice->choices[expected]);
    }

    // A choice a screen sets after adding shows from the first frame.
    tmenu_ref other = menu->add_choice({"Off", "On"}, "", nullptr, 0);
    EXPECT_EQ(other->key, "OFF");
    other->choice = 1;
    frame();
    EXPECT_EQ(other->label, "On");

    // A plain button leaves menu_value alone; a toggle flips.
    tmenu_ref toggle = menu->add_toggle("T", "", 1, nullptr, 0);
    menu->add_item("Plain", "", nullptr, 0);
    EXPECT_EQ(click_frame(110, 110 + 3 * 32), "PLAIN");
    EXPECT_EQ(menu_value, 1);
    EXPECT_EQ(click_frame(110, 110 + 2 * 32), "T");
    EXPECT_EQ(toggle->toggle_state, 0);
}

TEST_F(WidgetsMenu, EntriesCopyTheMenuLookWhenAdded) {
    tmenu_ref menu = create_menu(100, 100, strip, 0, 1);
    tmenu_ref before = menu->add_item("A", "", nullptr, 0);
    menu->set_colors(10, 20, 30, 40, 50, 60);
    menu->set_frames(1, 0);
    tmenu_ref after = menu->add_item("B", "", nullptr, 0);
    tmenu_ref first = menu->add_item("C", "", nullptr, 1);
    EXPECT_EQ(before->tint_on, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(after->tint_on, (std::array<int, 3>{40, 50, 60}));
    EXPECT_EQ(after->frame_hover, 1);
    EXPECT_EQ(before->frame_hover, 0);
    EXPECT_EQ(list_first_link(*menu->entries)->value, first);
    EXPECT_EQ(click_frame(110, 110), "C") << "at_front 1 puts the entry on the first row";
}

TEST_F(WidgetsMenu, SubmenuBecomesCurrentAndShowsNextFrame) {
    tmenu_ref main_menu = create_menu(100, 100, strip, 0, 1);
    tmenu_ref sub = create_menu(300, 300, strip, 0, 1);
    sub->add_item("Back", "", main_menu, 0);
    main_menu->add_item("Options", "", sub, 0);
    main_menu->make_current();

    EXPECT_EQ(click_frame(110, 110), "OPTIONS");
    EXPECT_EQ(current_menu, sub);
    EXPECT_EQ(pixel_at(103, 103), hover_colour) << "the old menu finishes its frame";
    inp_feed_pointer(0, 0);
    frame();
    EXPECT_EQ(pixel_at(103, 103), black);
    EXPECT_EQ(pixel_at(303, 303), normal_colour);
    EXPECT_EQ(click_frame(310, 310), "BACK");
    EXPECT_EQ(current_menu, main_menu);
}

TEST_F(WidgetsMenu, ClearMenusFreesThemButAHeldMenuSurvivesEmpty) {
    std::weak_ptr<tmenu> dropped;
    tmenu_ref held = create_menu(100, 100, strip, 0, 1);
    tmenu_ref entry;
    {
        tmenu_ref other = create_menu(300, 100, strip, 0, 1);
        other->add_item("Back", "", other, 0);   // an entry leading to its own menu
        entry = held->add_item("Go", "", other, 0);
        dropped = other;
    }
    menu_command = "KEPT";
    clear_menus();
    EXPECT_EQ(current_menu, nullptr);
    EXPECT_EQ(list_count(*menu_list), 0);
    EXPECT_EQ(run_current_menu(), "");
    EXPECT_EQ(menu_command, "KEPT") << "no current menu, no update";
    EXPECT_EQ(list_count(*held->entries), 0);
    EXPECT_FALSE(entry->owner.expired());
    entry = nullptr;
    EXPECT_TRUE(dropped.expired()) << "menus leading to each other are freed";

    // The survivor still works as a submenu target, and as the current menu.
    tmenu_ref fresh = create_menu(100, 200, strip, 0, 1);
    fresh->add_item("Old", "", held, 0);
    EXPECT_EQ(click_frame(110, 210), "OLD");
    EXPECT_EQ(current_menu, held);
    EXPECT_EQ(click_frame(110, 110), "");

    // An entry whose menu is gone keeps working on its own.
    tmenu_ref orphan = fresh->add_item("Orphan", "", nullptr, 0);
    fresh = nullptr;
    clear_menus();
    EXPECT_TRUE(orphan->owner.expired());
}

TEST_F(WidgetsMenu, MenuWithoutButtonStripIsUsableOnItsLabels) {
    // Rows are a line high plus 2; an entry's hit area is its label plus 4 pixels.
    tmenu_ref menu = create_menu(100, 100, 0, 0, 1);
    tmenu_ref a = menu->add_item("AB", "", nullptr, 0);
    menu->add_item("CD", "", nullptr, 0);
    EXPECT_EQ(a->right, 100 + 24 + 4);
    EXPECT_EQ(click_frame(110, 110), "AB");
    EXPECT_EQ(click_frame(110, 100 + 24 + 5), "CD");
    EXPECT_EQ(click_frame(130, 110), "");
}

TEST_F(WidgetsMenu, OutlinedTextLeavesItsColour) {
    gfx_clear();
    draw_outlined_text("I", 100, 100, 255, 0, 0, 0, 255, 0);
    int r = 0, g = 0, b = 0;
    gfx_get_color(r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 0, 0}));
    EXPECT_TRUE(box_has(95, 95, 120, 130, {255, 0, 0}));
    EXPECT_TRUE(box_has(95, 95, 120, 130, {0, 255, 0}));
}

}  // namespace
