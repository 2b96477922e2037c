/*
 * Draws the high-score table as text: three column headings, then one row for each entry of the
 * shared score arrays.
 */
#include "screens/hiscores.h"

#include "platform/font.h"
#include "platform/str.h"
#include "services/texts.h"

int draw_hiscores() {
    font_draw_text(lang_text[12], 200, 150);
    font_draw_text(lang_text[27], 300, 150);
    font_draw_text(lang_text[13], 400, 150);
    for (int i = 0; i < hiscore_entries; ++i) {
        const int y = 180 + 20 * i;
        font_draw_text(str_from_int(i + 1), 180, y);
        font_draw_text("  " + pad_number(hiscore_levels[i], 3), 200, y);
        font_draw_text(hiscore_names[i].substr(0, 8), 300, y);
        const std::string points = pad_number(hiscore_scores[i], 7);
        // Taking off the text's width makes the points end at x 500 in any font.
        font_draw_text(points, 500 - font_text_width(points), y);
    }
    return 0;
}

