#include "widgets/menu.h"

#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/str.h"
#include "platform/sys.h"

TListRef<tmenu> menu_list = list_new<tmenu>();
tmenu_ref current_menu;
int menu_serial = 0;
std::string menu_command;
int menu_value = 0;

tmenu_ref create_menu(int x, int y, int button_image, int frame_hover, int frame_normal) {
    auto menu = std::make_shared<tmenu>();
    ++menu_serial;
    menu->serial = menu_serial;
    // -1 puts the menu's left edge or top at the middle of the screen.
    menu->x = x == -1 ? gfx_width() / 2 : x;
    menu->y = y == -1 ? gfx_height() / 2 : y;
    menu->entries = list_new<tmenu>();
    menu->tint_off = {255, 255, 255};
    menu->tint_on = {255, 255, 255};
    menu->button_image = button_image;
    menu->frame_hover = frame_hover;
    menu->frame_normal = frame_normal;
    current_menu = menu;
    list_append(*menu_list, menu);
    return menu;
}

void tmenu::make_current() {
    current_menu = shared_from_this();
}

tmenu_ref tmenu::add_choice(const std::vector<std::string>& texts, const std::string& key,
                            const tmenu_ref& submenu, int at_front) {
    tmenu_ref entry = add_entry(3, texts.empty() ? std::string() : texts[0], key, submenu, at_front);
    entry->choices = texts;
    entry->choice = 0;
    return entry;
}

tmenu_ref tmenu::add_item(const std::string& text, const std::string& key, const tmenu_ref& submenu,
                          int at_front) {
    return add_entry(0, text, key, submenu, at_front);
}

tmenu_ref tmenu::add_slider(const std::string& text, const std::string& key, int value, int min,
                            int max, int step, int at_front) {
    // A menu's own target is never set, so this passes no submenu.
    tmenu_ref entry = add_entry(1, text, key, target, at_front);
    entry->value = value;
    entry->min = min;
    entry->max = max;
    entry->step = step;
    return entry;
}

tmenu_ref tmenu::add_toggle(const std::string& text, const std::string& key, int state,
                            const tmenu_ref& submenu, int at_front) {
    tmenu_ref entry = add_entry(2, text, key, submenu, at_front);
    entry->toggle_state = state;
    return entry;
}

void tmenu::set_keep_width(int flag) {
    keep_width = flag;
}

tmenu_ref tmenu::add_entry(int type, const std::string& text, const std::string& key,
                           const tmenu_ref& submenu, int at_front) {
    auto entry = std::make_shared<tmenu>();
    entry->owner = weak_from_this();
    entry->is_entry = 1;
    entry->entry_type = type;
    entry->label = text;
    entry->key = key.empty() ? str_upper_ascii(text) : key;
    entry->target = submenu;

    // The entry takes the menu's look as it is now.
    entry->x = x;
    entry->y = y;
    entry->tint_off = tint_off;
    entry->tint_on = tint_on;
    entry->toggle_frame_on = toggle_frame_on;
    entry->toggle_frame_off = toggle_frame_off;
    entry->toggle_image = toggle_image;
    entry->align = align;
    entry->button_image = button_image;
    entry->frame_hover = frame_hover;
    entry->frame_normal = frame_normal;
    entry->alpha_hover = alpha_hover;
    entry->alpha_normal = alpha_normal;
    entry->stretch_x = stretch_x;
    entry->stretch_y = stretch_y;
    entry->value = value;
    entry->min = min;
    entry->max = max;
    entry->step = step;
    entry->keep_width = keep_width;
    if (entry->toggle_image != 0) sys_print_line("ICONA");

    const int text_width = font_text_width(entry->label);
    if (const TImageRef strip = rt_handle_resolve(entry->button_image)) {
        const int w = img_width(strip);
        entry->right = entry->x + w;
        // A label wider than the button widens it about its centre.
        if (text_width > w) {
            const float s = static_cast<float>(text_width) / w + 0.15f;
            const int d = static_cast<int>(w * (s - 1.0f) / 2.0f);
            entry->x -= d;
            entry->right += d;
            entry->stretch_x = s;
            entry->stretch_y = s;
        }
    } else {
        // Without its button strip the entry is still clickable on its label.
        entry->right = entry->x + text_width + 4;
    }

    if (entries) {
        if (at_front == 1)
            list_add_first(*entries, entry);
        else
            list_append(*entries, entry);
    }
    return entry;
}

void tmenu::set_align(int a) {
    align = a;
}

void tmenu::set_frames(int hover, int normal) {
    frame_hover = hover;
    frame_normal = normal;
}

void tmenu::set_colors(int r, int g, int b, int r2, int g2, int b2) {
    tint_off = {r, g, b};
    tint_on = {r2, g2, b2};
}

void tmenu::set_alphas(float hover, float normal) {
    alpha_hover = hover;
    alpha_normal = normal;
}

void tmenu::set_toggle_image(int image, int frame_on, int frame_off) {
    toggle_image = image;
    toggle_frame_on = frame_on;
    toggle_frame_off = frame_off;
}

void tmenu::set_button_image(int image) {
    button_image = image;
}

void tmenu::set_menu_scale(float sx, float sy) {
    stretch_x = sx;
    stretch_y = sy;
}

int tmenu::menu_noop() {
    return 0;
}

int tmenu::text_x(int left, int width) const {
    (void)width;
    const int span = right - x;
    const int w = font_text_width(label);
    if (align == 1) return left + 5;
    if (align == 2) return left + span - w - 5;
    return left + span / 2 - w / 2;
}

void draw_outlined_text(const std::string& text, int x, int y, int r, int g, int b, int outline_r,
                        int outline_g, int outline_b) {
    gfx_set_color(outline_r, outline_g, outline_b);
    font_draw_text(text, x - 1, y);
    font_draw_text(text, x + 1, y);
    font_draw_text(text, x, y - 1);
    font_draw_text(text, x, y + 1);
    gfx_set_color(r, g, b);
    font_draw_text(text, x, y);
}

namespace {

// A click on `entry`: follows its submenu, reports its key and moves its value on.
void click_entry(tmenu& entry, int frame_width) {
    inp_clear_mouse();
    if (entry.target) current_menu = entry.target;
    menu_command = str_upper_ascii(entry.key);
    switch (entry.entry_type) {
    case 1: {
        // The left half of the unwidened button lowers the value, the rest raises it.
        const int px = inp_pointer_x();
        if (entry.x < px && px < entry.x + frame_width / 2)
            entry.value -= entry.step;
        else
            entry.value += entry.step;
        if (entry.value < entry.min) entry.value = entry.min;
        if (entry.value > entry.max) entry.value = entry.max;
        menu_value = entry.value;
        break;
    }
    case 2:
        entry.toggle_state = 1 - entry.toggle_state;
        break;
    case 3:
        entry.choice += 1;
        if (entry.choice > static_cast<int>(entry.choices.size()) - 1) entry.choice = 0;
        menu_value = entry.choice;
        break;
    default:
        break;
    }
}

void draw_button(const tmenu& entry, int row_y, bool hovered) {
    const TImageRef strip = rt_handle_resolve(entry.button_image);
    if (!strip) return;
    const std::array<int, 3>& tint = entry.toggle_state == 0 ? entry.tint_off : entry.tint_on;
    gfx_set_color(tint[0], tint[1], tint[2]);
    if (entry.keep_width != 1) gfx_set_scale(entry.stretch_x, 1.0);
    if (hovered && entry.frame_hover != -1) img_draw(strip, entry.x, row_y, entry.frame_hover);
    if (!hovered && entry.frame_normal != -1) img_draw(strip, entry.x, row_y, entry.frame_normal);
    if (entry.entry_type == 2 && entry.toggle_frame_on != -1 && entry.toggle_frame_off != -1) {
        gfx_set_scale(1.0, 1.0);
        if (const TImageRef icon = rt_handle_resolve(entry.toggle_image))
            img_draw(icon, entry.right + 5, row_y,
                     entry.toggle_state == 1 ? entry.toggle_frame_on : entry.toggle_frame_off);
    }
    gfx_set_scale(1.0, 1.0);
}

void draw_label(tmenu& entry, int row_y, int row_height, int frame_width) {
    if (entry.entry_type == 3 && entry.choice >= 0 &&
        entry.choice < static_cast<int>(entry.choices.size()))
        entry.label = entry.choices[entry.choice];
    const int lx = entry.text_x(entry.x, frame_width);
    const int th = font_text_height(entry.label);
    if (entry.entry_type != 1) {
        draw_outlined_text(entry.label, lx, row_y + row_height / 2 - th / 2, 255, 255, 255, 0, 0, 0);
        return;
    }
    draw_outlined_text(entry.label, lx, row_y + 2, 255, 255, 255, 0, 0, 0);
    const int mark_y = row_y + row_height / 2 - th / 2 - 5;
    draw_outlined_text("<", entry.x + 10, mark_y, 255, 0, 0, 255, 255, 255);
    draw_outlined_text(">", entry.right - 10, mark_y, 255, 0, 0, 255, 255, 255);
    const int span = entry.right - entry.x;
    gfx_set_color(64, 64, 64);
    gfx_fill_rect(entry.x + 12, row_y + row_height - 10, span - 26, 5);
    // The bar reads the value as a percentage whatever the slider's range; at 100 it is one
    // pixel wider than the track.
    gfx_set_color(255, 255, 255);
    const int bar_width = static_cast<int>(entry.value / 100.0 * (span - 25));
    gfx_fill_rect(entry.x + 12, row_y + row_height - 10, bar_width, 5);
}

}  // namespace

std::string tmenu::update_menu() {
    const TImageRef strip = rt_handle_resolve(button_image);
    const int row_height = strip ? img_height(strip) : font_text_height(label) + 2;
    const int frame_width = strip ? img_width(strip) : font_text_width(label) + 4;

    const int px = inp_pointer_x();
    const int py = inp_pointer_y();
    const int saved_blend = gfx_get_blend();
    gfx_set_blend(3);
    menu_command = "";

    int row_y = y;
    if (entries) {
        for (TListCursor<tmenu> cursor(*entries); tmenu_ref entry = cursor.next();) {
            const bool hovered =
                row_y < py && py < row_y + row_height && entry->x < px && px < entry->right;
            gfx_set_alpha(hovered ? entry->alpha_hover : entry->alpha_normal);
            // Without a strip a slider's halves follow the entry's own width.
            const int slider_width = strip ? frame_width : entry->right - entry->x;
            if (hovered && inp_button_clicks(1) != 0) click_entry(*entry, slider_width);
            draw_button(*entry, row_y, hovered);
            draw_label(*entry, row_y, row_height, frame_width);
            gfx_set_color(255, 255, 255);
            row_y += row_height;
            gfx_set_scale(1.0, 1.0);
        }
    }

    gfx_set_scale(1.0, 1.0);
    gfx_set_blend(saved_blend);
    gfx_set_alpha(1.0);
    // Every click of this frame ends here, on an entry or not.
    inp_clear_mouse();
    return menu_command;
}

std::string run_current_menu() {
    if (!current_menu) return "";
    // Held here, so that a screen dropping its menus in between cannot pull this one away.
    const tmenu_ref menu = current_menu;
    return menu->update_menu();
}

void clear_menus() {
    for (TListCursor<tmenu> cursor(*menu_list); tmenu_ref menu = cursor.next();) {
        if (menu->entries) list_clear(*menu->entries);
        menu->toggle_image = 0;
        menu->button_image = 0;
        menu->tint_off = {0, 0, 0};
        menu->tint_on = {0, 0, 0};
    }
    list_clear(*menu_list);
    current_menu = nullptr;
}
