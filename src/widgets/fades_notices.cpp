#include "widgets/fades_notices.h"

#include <algorithm>

#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/sys.h"

TListRef<tfade> fade_list = list_new<tfade>();

TListRef<tnotice> notice_list = list_new<tnotice>();
TLink<tnotice> current_notice_link;
TLink<tnotice> last_notice_link;

tfade_ref create_fade(int image, int mode) {
    sys_print_line("Sono qui...");
    auto fade = std::make_shared<tfade>();
    fade->image = image;
    fade->colour = {255, 255, 255};
    fade->alpha = 1.0f;
    fade->target_alpha = 0.0f;
    fade->mode = mode;
    list_append(*fade_list, fade);
    return fade;
}

void tfade::set_blinds(int n) {
    mode = 1;
    blinds = n;
}

void tfade::set_alpha_step(float new_alpha, float step) {
    alpha = new_alpha;
    alpha_step = step;
}

void tfade::fade_in(int n) {
    alpha = 0.0f;
    alpha_step = 100.0f / n;
    target_alpha = 1.0f;
    direction = 0;
    steps = n;
}

void tfade::fade_out(int n) {
    alpha = 1.0f;
    alpha_step = -100.0f / n;
    target_alpha = 0.0f;
    direction = 1;
    steps = n;
}

void tfade::fade_channel(const TSoundChannelRef& sound_channel, float start_volume) {
    if (steps == 0) return;
    channel = sound_channel;
    volume = start_volume;
    volume_step = 100.0f / steps;
}

void tfade::set_fade_color(int red, int green, int blue) {
    colour = {red, green, blue};
}

int tfade::update_fade() {
    if (mode == 0) {
        alpha += alpha_step;
        if (direction == 0) {
            volume += volume_step;
            if (alpha > target_alpha) {
                finished = 1;
                return 1;
            }
        } else {
            volume -= volume_step;
            if (alpha < target_alpha) {
                finished = 1;
                return 1;
            }
        }
    } else if (mode == 1 && blinds_ready == 0) {
        // The blinds never end by themselves; they show the picture as it stands.
        bar_spacing = blinds > 0 ? gfx_height() / blinds : 0;
        blinds_ready = 1;
    }

    volume = std::clamp(volume, 0.0f, 1.0f);
    if (channel) snd_set_volume(channel, volume);

    const int saved_blend = gfx_get_blend();
    const double saved_alpha = gfx_get_alpha();
    int r = 255, g = 255, b = 255;
    gfx_get_color(r, g, b);
    double sx = 1.0, sy = 1.0;
    gfx_get_scale(sx, sy);

    gfx_set_blend(blend);
    gfx_set_scale(1.0, 1.0);
    gfx_set_alpha(alpha);
    gfx_set_color(colour[0], colour[1], colour[2]);
    img_draw(rt_handle_resolve(image), x, y, 0);

    gfx_set_blend(saved_blend);
    gfx_set_scale(sx, sy);
    gfx_set_alpha(saved_alpha);
    gfx_set_color(r, g, b);
    return 0;
}

void clear_fades() {
    for (TListCursor<tfade> cursor(*fade_list); tfade_ref fade = cursor.next();) {
        fade->image = 0;
        fade->channel = nullptr;
    }
    list_clear(*fade_list);
}

int update_fades() {
    int result = 0;
    for (TListCursor<tfade> cursor(*fade_list); tfade_ref fade = cursor.next();)
        result = fade->update_fade();
    return result;
}

void clear_notices() {
    list_clear(*notice_list);
    current_notice_link = nullptr;
    last_notice_link = nullptr;
}

tnotice_ref add_notice(const std::string& text, int ms, int spare, int x, int y) {
    auto notice = std::make_shared<tnotice>();
    notice->text = text;
    notice->show_ms = ms;
    notice->current_ms = ms;
    notice->alpha = 1.0f;
    notice->start_ms = sys_time_ms();
    notice->spare = spare;
    notice->x = x;
    notice->y = y;
    if (x == -1 || y == -1) notice->fixed = 0;
    last_notice_link = list_append(*notice_list, notice);
    current_notice_link = list_first_link(*notice_list);
    return notice;
}

void tnotice::set_notice_position(int new_x, int new_y) {
    x = new_x;
    y = new_y;
}

void tnotice::draw_notice(int at_x, int at_y) {
    const int w = font_text_width(text) + 4;
    if (at_x == -1) at_x = gfx_width() / 2 - w / 2;
    if (at_y == -1) at_y = gfx_height() / 2 - font_text_height(text);
    if (fixed == 1) {
        at_x = x;
        at_y = y;
    }

    const int saved_blend = gfx_get_blend();
    const double saved_alpha = gfx_get_alpha();
    int r = 255, g = 255, b = 255;
    gfx_get_color(r, g, b);

    gfx_set_blend(3);
    gfx_set_alpha(alpha);
    gfx_set_color(0, 0, 0);
    font_draw_text(text, at_x, at_y);
    font_draw_text(text, at_x - 1, at_y);
    font_draw_text(text, at_x + 1, at_y);
    font_draw_text(text, at_x, at_y - 1);
    font_draw_text(text, at_x, at_y + 1);
    gfx_set_color(255, 255, 255);
    font_draw_text(text, at_x, at_y);

    alpha -= 0.01f;
    gfx_set_blend(saved_blend);
    gfx_set_alpha(saved_alpha);
    gfx_set_color(r, g, b);
}

void draw_notices(int x, int y) {
    if (list_count(*notice_list) == 0) return;
    // A link left over from an emptied list starts the cycle again from the front.
    if (!current_notice_link || current_notice_link->removed())
        current_notice_link = list_first_link(*notice_list);
    tnotice& notice = *current_notice_link->value;
    notice.draw_notice(x, y);

    const int now = sys_time_ms();
    if (now > notice.start_ms + notice.current_ms) {
        notice.start_ms = now;
        notice.current_ms = notice.show_ms;
        notice.alpha = 1.0f;
        current_notice_link = current_notice_link->next_link();
        if (!current_notice_link) current_notice_link = list_first_link(*notice_list);
        current_notice_link->value->start_ms = now;
    }
}
