/*
 * Turns a level's objects, their trigger actions, its tiles and its size into a set of mechanic
 * names. The critique walks the levels in ascending number and counts a name as new when no
 * earlier level yielded the same string, so the exact wording is the identity of a mechanic.
 * Renaming one, or splitting it in two, can therefore change the C7 verdicts.
 */
#include "mechanics.h"

#include "services/display.h"
#include "world/model.h"

namespace replay {

namespace {

// Trigger action codes of the level source; the hint and the empty action teach nothing.
const char* action_mechanic(int code) {
    switch (code) {
    case 1: return "bridge plate";
    case 2: return "hole plate";
    case 3: return "accelerator plate";
    case 4: return "changer plate";
    case 5: case 7: return "trap plate";   // a timed or a toggle trap: both met as traps before
    case 6: return "rotating arrow plate";
    case 9: case 10: return "darkness and light";
    case 12: return "paint goal";
    case 13: return "glyph goal";
    case 14: return "teleporter plate";
    case 15: return "bonus plate";
    case 16: return "plate that moves an OUT";
    // Null marks a code that adds no name; the caller tests for it before inserting.
    default: return nullptr;
    }
}

}  // namespace

std::set<std::string> mechanics(const levelsrc::Level& level) {
    using namespace levelsrc;
    std::set<std::string> found;
    std::set<int> colours;  // of the creatures: generators and colour changers make them
    for (const Object& o : level.objects) {
        switch (o.kind) {
        case Generator:
            colours.insert(o.b);
            if (o.a == 5) found.insert("random generator");
            break;
        case Out:
            if (o.a == 0) found.insert("white OUT");
            break;
        case Teleporter:
            // The special cases add to the plain name, so a first teleporter with c == 5 yields
            // two names at once.
            found.insert("teleporter");
            if (o.c == 5) found.insert("teleporter with a random exit");
            if (o.c == 0) found.insert("teleporter that keeps the direction");
            break;
        case Accelerator: found.insert("accelerator"); break;
        case Changer:
            found.insert("colour changer");
            colours.insert(o.a);
            break;
        case Special:
            switch (o.a) {
            case 0:
                // The first match wins: d == 1 hides b == 5, which hides c > 0, so each arrow
                // yields one name.
                found.insert(o.d == 1 ? "turning board arrow" : o.b == 5 ? "random board arrow"
                                                 : o.c > 0          ? "rotating board arrow"
                                                                    : "board arrow");
                break;
            case 1: found.insert("timed trap"); break;
            case 2: found.insert("toggle trap"); break;
            case 3: found.insert("static hazard"); break;
            case 4: found.insert("wanderer"); break;
            case 10: found.insert("glyph goal"); break;
            default: break;  // decorations
            }
            break;
        case Bonus: found.insert("bonus " + std::to_string(o.a)); break;
        default: break;
        }
        for (const Action& a : o.actions) {
            if (const char* name = action_mechanic(a.code)) found.insert(name);
            if (a.code == 4) colours.insert(a.p[2]);
            // Spelled as for a Bonus object, so a bonus met either way counts once.
            if (a.code == 15) found.insert("bonus " + std::to_string(a.p[2]));
        }
    }
    // The count is part of the name: generators of colours 1 and 2 plus a changer to 3 give "3
    // colours", distinct from "2 colours".
    if (colours.size() >= 2) found.insert(std::to_string(colours.size()) + " colours");
    if (colours.count(0)) found.insert("white creatures");
    for (int x = 0; x < level.width; ++x)
        for (int y = 0; y < level.height; ++y)
            if (level.tile(0, x, y) == 6) found.insert("grating");
    // A map that exactly fills the screen does not count.
    if (level.width * tile_size > screen_width || level.height * tile_size > screen_height)
        found.insert("map larger than the screen");
    return found;
}

}  // namespace replay
