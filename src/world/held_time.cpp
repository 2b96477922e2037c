/*
 * Moves the stored clock times forward by the length of a pause, so that the held time does not
 * count as elapsed.
 */
#include "world/held_time.h"

#include "platform/list.h"
#include "services/frame_clock.h"
#include "world/model.h"

int shift_timers(int paused_ms) {
    token_spawn_time += paused_ms;
    level_start_time += paused_ms;
    if (entity_list) {
        for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();) {
            e->timer += paused_ms;
            if (e->timer < 0) e->timer = 0;
        }
    }
    frame_clock_resume(paused_ms);
    return 0;
}
