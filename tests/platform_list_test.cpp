// The list rules the game's walks rely on: removal during a walk, appends during a walk, the exact
// bubble sort with a compare that is not an order, and links that stay bound to their objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/list.h"

namespace {

// A stand-in for a map object: creatures (kind 100) compare by the truncated difference of their y,
// everything else answers -1, as the map objects do.
struct Thing : TObject {
    std::string name;
    int kind = 0;
    double y = 0.0;
    Thing(std::string n, int k = 0, double py = 0.0) : name(std::move(n)), kind(k), y(py) {}
    int compare(const TObject& other) const override {
        auto* o = dynamic_cast<const Thing*>(&other);
        if (kind != 100 || !o) return -1;
        return static_cast<int>(std::trunc(y - o->y));
    }
};
using ThingRef = std::shared_ptr<Thing>;

ThingRef thing(const std::string& name, int kind = 0, double y = 0.0) { return std::make_shared<Thing>(name, kind, y); }

std::string names(const TList<Thing>& list) {
    std::string out;
    for (auto n = list.first_link(); n; n = n->next_link()) out += (out.empty() ? "" : ",") + n->value->name;
    return out;
}

// Builds a list of one-letter things "a", "b", ... and keeps their links.
struct Letters {
    TList<Thing> list;
    std::vector<TLink<Thing>> links;
    explicit Letters(int n) {
        for (int i = 0; i < n; ++i) links.push_back(list_append(list, thing(std::string(1, static_cast<char>('a' + i)))));
    }
};

}  // namespace

TEST(PlatformList, AppendInsertAfterAddFirstAndPrevLink) {
    Letters l(3);   // a b c
    auto x = l.list.insert_after(thing("x"), l.links[0]);
    auto f = list_add_first(l.list, thing("f"));
    auto y = l.list.insert_after(thing("y"), l.links[2]);   // behind the last: the new last
    EXPECT_EQ(names(l.list), "f,a,x,b,c,y");
    EXPECT_EQ(list_count(l.list), 6);
    EXPECT_EQ(l.list.last_link(), y);
    EXPECT_EQ(x->prev_link(), l.links[0]);
    EXPECT_EQ(l.links[0]->prev_link(), f);
    EXPECT_EQ(f->prev_link(), nullptr);

    // A null link appends; after a removal the neighbours see each other.
    l.list.insert_after(thing("z"), nullptr);
    x->remove();
    EXPECT_EQ(l.links[1]->prev_link(), l.links[0]);
    EXPECT_EQ(x->prev_link(), nullptr);
    EXPECT_EQ(x->value, nullptr);
    x->remove();   // twice is harmless
    EXPECT_EQ(names(l.list), "f,a,b,c,y,z");
    EXPECT_EQ(list_count(l.list), 6);

    // A removed link used as the insert position appends instead of resurrecting its place.
    l.list.insert_after(thing("w"), x);
    EXPECT_EQ(names(l.list), "f,a,b,c,y,z,w");
}

TEST(PlatformList, RemoveValueCopyAndClear) {
    Letters l(4);   // a b c d
    list_remove_value(l.list, l.links[2]->value);
    EXPECT_EQ(names(l.list), "a,b,d");
    list_remove_value(l.list, thing("nobody"));
    EXPECT_EQ(list_count(l.list), 3);

    auto copy = list_copy(l.list);
    EXPECT_EQ(names(*copy), "a,b,d");
    EXPECT_EQ(copy->first_link()->value, l.links[0]->value);   // the same objects
    list_clear(*copy);                                          // dropping the copy leaves the original
    EXPECT_EQ(names(l.list), "a,b,d");
    EXPECT_EQ(list_count(*copy), 0);

    list_clear(l.list);
    EXPECT_EQ(list_count(l.list), 0);
    EXPECT_EQ(l.list.first_link(), nullptr);
    EXPECT_EQ(l.list.last_link(), nullptr);
    for (auto& link : l.links) EXPECT_TRUE(link->removed());
    list_append(l.list, thing("e"));
    EXPECT_EQ(names(l.list), "e");
}

// Each case removes or appends from inside a walk and names what the walk visits.
TEST(PlatformList, WalkSurvivesRemovalsAndSeesAppendsUnlessAtTheEnd) {
    struct Case {
        const char* what;
        int size;
        std::function<void(Letters&, const std::string& current)> act;
        const char* visited;
        const char* after;
    };
    const Case cases[] = {
        {"the current link removes itself", 4,
         [](Letters& l, const std::string& cur) { if (cur == "b") l.links[1]->remove(); }, "a,b,c,d", "a,c,d"},
        {"the link just ahead is removed", 4,
         [](Letters& l, const std::string& cur) { if (cur == "b") l.links[2]->remove(); }, "a,b,d", "a,b,d"},
        {"the current and every link ahead are removed", 4,
         [](Letters& l, const std::string& cur) {
             if (cur == "b") for (int i = 1; i < 4; ++i) l.links[i]->remove();
         }, "a,b", "a"},
        {"an append while not at the end is visited", 3,
         [](Letters& l, const std::string& cur) { if (cur == "b") list_append(l.list, thing("n")); }, "a,b,c,n", "a,b,c,n"},
        {"an append while at the last link is not", 3,
         [](Letters& l, const std::string& cur) { if (cur == "c") list_append(l.list, thing("n")); }, "a,b,c", "a,b,c,n"},
        {"the last link removes itself and appends", 3,
         [](Letters& l, const std::string& cur) {
             if (cur == "c") { l.links[2]->remove(); list_append(l.list, thing("n")); }
         }, "a,b,c", "a,b,n"},
        {"the next link is removed and a link appended", 3,
         [](Letters& l, const std::string& cur) {
             if (cur == "a") { l.links[1]->remove(); list_append(l.list, thing("n")); }
         }, "a,c,n", "a,c,n"},
        {"a clear in the middle ends the walk", 4,
         [](Letters& l, const std::string& cur) { if (cur == "b") list_clear(l.list); }, "a,b", ""},
        {"an insert behind the current link is not visited", 3,
         [](Letters& l, const std::string& cur) { if (cur == "a") l.list.insert_after(thing("i"), l.links[0]); },
         "a,b,c", "a,i,b,c"},
    };
    for (const Case& c : cases) {
        Letters l(c.size);
        std::string visited;
        for (TListCursor<Thing> cur(l.list); auto v = cur.next();) {
            EXPECT_EQ(cur.current_link()->value, v) << c.what;
            visited += (visited.empty() ? "" : ",") + v->name;
            c.act(l, v->name);
        }
        EXPECT_EQ(visited, c.visited) << c.what;
        EXPECT_EQ(names(l.list), c.after) << c.what;
    }
}

TEST(PlatformList, SortIsTheStableBubbleSortOfTheMapObjects) {
    struct Item { const char* name; int kind; double y; };
    struct Case {
        std::vector<Item> items;
        const char* sorted;
    };
    const Case cases[] = {
        // generator, creature A at 140, OUT, creature B at 76
        {{{"gen", 1, 0.0}, {"A", 100, 140.0}, {"OUT", 2, 0.0}, {"B", 100, 76.0}}, "gen,OUT,B,A"},
        // less than a pixel apart truncates to 0: no swap
        {{{"A", 100, 140.5}, {"B", 100, 140.0}}, "A,B"},
        // a creature less than a pixel below a generator stays in front of it
        {{{"A", 100, 0.5}, {"gen", 1, 0.0}}, "A,gen"},
        {{{"A", 100, 30.0}, {"B", 100, 20.0}, {"C", 100, 10.0}}, "C,B,A"},
        {{}, ""},
        {{{"A", 100, 5.0}}, "A"},
    };
    for (const Case& c : cases) {
        TList<Thing> list;
        std::vector<TLink<Thing>> links;
        for (const Item& it : c.items) links.push_back(list_append(list, thing(it.name, it.kind, it.y)));
        list_sort(list, 1, [](const Thing& a, const Thing& b) { return list_compare_default(a, b); });
        EXPECT_EQ(names(list), c.sorted);
        // Links moved with their objects: each link still holds the object it was made for.
        for (size_t i = 0; i < links.size(); ++i) EXPECT_EQ(links[i]->value->name, c.items[i].name);
        if (!links.empty()) {
            EXPECT_EQ(list.first_link()->prev_link(), nullptr);
            EXPECT_EQ(list.last_link()->next_link(), nullptr);
        }
    }
}

TEST(PlatformList, SortedListKeepsWorkingLinks) {
    TList<Thing> list;
    auto a = list_append(list, thing("A", 100, 50.0));
    auto b = list_append(list, thing("B", 100, 10.0));
    auto c = list_append(list, thing("C", 100, 30.0));
    list_sort(list, 1);
    ASSERT_EQ(names(list), "B,C,A");
    EXPECT_EQ(a->prev_link(), c);
    EXPECT_EQ(c->prev_link(), b);
    c->remove();   // the O(1) removal through an object's own link takes that object
    EXPECT_EQ(names(list), "B,A");
    list.insert_after(thing("D"), b);
    EXPECT_EQ(names(list), "B,D,A");
    EXPECT_EQ(list.last_link(), a);
}
