#pragma once
// The menu widget: a column of buttons drawn from a button strip (one frame per look). An entry is
// a plain button, a slider with "<" and ">" marks and a bar, a toggle, or a choice list showing
// one of its texts; a click on an entry with a submenu makes that submenu current.
//
// A screen builds its menus (create_menu makes each new menu current, so a screen with submenus
// ends with make_current on its first one), then once per frame calls run_current_menu and
// compares menu_command with its keys, reading menu_value for sliders and choice lists. It calls
// clear_menus when it ends. The update uses up every click of the frame.
//
// A new entry copies the look of its menu when it is added: a setter called on a menu acts on the
// entries added after it, a setter called on an entry on that entry alone.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/object.h"

struct tmenu;
using tmenu_ref = std::shared_ptr<tmenu>;

// One class for a menu and for each of its entries (an entry has no entries of its own).
struct tmenu : TObject, std::enable_shared_from_this<tmenu> {
    int serial = 0;                       // menu: its number; nothing reads it
    std::weak_ptr<tmenu> owner;           // entry: its menu (a back reference, keeps nothing alive)
    tmenu_ref target;                     // entry: the submenu a click makes current, or null
    TListRef<tmenu> entries;              // menu: its entries, top to bottom
    int is_entry = 0;
    int entry_type = 0;                   // 0 button, 1 slider, 2 toggle, 3 choice list
    std::string label;                    // a choice list shows its current choice here
    std::string key;                      // reported, upper-cased, when the entry is clicked
    int x = 0;                            // left edge; moved left when a wide label widens the button
    int y = 0;                            // menu: top of the first row
    int right = 0;                        // entry: right edge of the button and of its hit area
    int toggle_image = 0;                 // image handle drawn beside a toggle entry; 0 none
    int button_image = 0;                 // image handle of the button strip; 0 none
    int toggle_frame_on = 0;
    int toggle_frame_off = 0;
    int frame_hover = -1;                 // strip frame under the pointer; -1 draws nothing
    int frame_normal = -1;                // strip frame otherwise; -1 draws nothing
    std::array<int, 3> tint_off{0, 0, 0}; // button colour while toggle_state is 0
    std::array<int, 3> tint_on{0, 0, 0};  // button colour otherwise
    float alpha_hover = 1.0f;
    float alpha_normal = 1.0f;
    int align = 0;                        // label: 0 centred, 1 left, 2 right
    int toggle_state = 1;                 // also picks the tint of every entry
    std::vector<std::string> choices;     // texts of a choice list
    int choice = 0;                       // index into choices
    int keep_width = 0;                   // 1: the button is drawn unstretched
    int value = 0;                        // slider
    int min = 0;
    int max = 0;
    int step = 0;
    float stretch_x = 1.0f;               // horizontal stretch of the button picture
    float stretch_y = 0.5f;               // kept beside stretch_x; drawing uses 1 vertically

    void make_current();
    tmenu_ref add_choice(const std::vector<std::string>& texts, const std::string& key,
                         const tmenu_ref& submenu, int at_front);
    tmenu_ref add_item(const std::string& text, const std::string& key, const tmenu_ref& submenu,
                       int at_front);
    // A slider never leads to a submenu.
    tmenu_ref add_slider(const std::string& text, const std::string& key, int value, int min,
                         int max, int step, int at_front);
    tmenu_ref add_toggle(const std::string& text, const std::string& key, int state,
                         const tmenu_ref& submenu, int at_front);
    void set_keep_width(int flag);
    // An empty key becomes the label upper-cased. at_front 1 puts the entry first, else last.
    tmenu_ref add_entry(int type, const std::string& text, const std::string& key,
                        const tmenu_ref& submenu, int at_front);
    void set_align(int a);
    void set_frames(int hover, int normal);
    void set_colors(int r, int g, int b, int r2, int g2, int b2);
    void set_alphas(float hover, float normal);
    void set_toggle_image(int image, int frame_on, int frame_off);
    void set_button_image(int image);
    void set_menu_scale(float sx, float sy);
    int menu_noop();
    // Draws this menu for one frame and handles a click; the upper-cased key of the clicked entry
    // or "".
    std::string update_menu();
    // Left x of this entry's label for a button starting at x (width is not used).
    int text_x(int x, int width) const;
};

// Every menu made by create_menu (entries are not in it).
extern TListRef<tmenu> menu_list;
extern tmenu_ref current_menu;      // the menu shown and updated, or null
extern int menu_serial;
// The upper-cased key of the entry clicked in the last update of the current menu; "" when that
// update saw no click.
extern std::string menu_command;
// The value of the last slider clicked or the index of the last choice clicked.
extern int menu_value;

// A new, current menu with its buttons' left edge at x and top at y (-1: the screen centre),
// drawn from the strip `button_image` (an image handle) with the given hover and normal frames.
tmenu_ref create_menu(int x, int y, int button_image, int frame_hover, int frame_normal);
// Empties every menu of menu_list and the list itself; no menu is current afterwards. A menu a
// screen still holds survives empty and still works as a submenu target.
void clear_menus();
// Draws and updates the current menu; "" (and nothing drawn) when there is none.
std::string run_current_menu();
// The text in (r, g, b) over four copies in the outline colour one pixel to each side; the colour
// is left at (r, g, b).
void draw_outlined_text(const std::string& text, int x, int y, int r, int g, int b, int outline_r,
                        int outline_g, int outline_b);
