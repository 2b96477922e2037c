#pragma once
// Doubly linked lists of shared objects, with links that the game keeps (an object knows its own
// link, cursors name links). Rules every walk of the game relies on:
//  - a removed link has its value cleared and keeps its onward link, so a cursor standing on it
//    (or holding it as "next") can go on;
//  - a cursor takes the next link before it hands out the current value and skips cleared links,
//    so an object that removes itself or others ahead never disturbs the walk, and links appended
//    during the walk are visited unless the current link was the last one when it was handed out;
//  - the sort moves links, never values, so a link stays bound to its object for life.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/object.h"

template <class T> class TList;

template <class T>
class TListNode : public std::enable_shared_from_this<TListNode<T>> {
public:
    std::shared_ptr<T> value;

    // The link before this one among the live links, or null at the front or once removed.
    std::shared_ptr<TListNode> prev_link() const { return removed_ ? nullptr : prev_.lock(); }
    // The next live link, or null at the end. A removed link still leads on.
    std::shared_ptr<TListNode> next_link() const {
        auto n = next_;
        while (n && n->removed_) n = n->next_;
        return n;
    }
    bool removed() const { return removed_; }

    // Takes the link out in constant time and clears its value; harmless when already removed.
    void remove() {
        if (removed_) return;
        auto self = this->shared_from_this();
        auto prev = prev_.lock();
        if (prev) prev->next_ = next_; else if (list_) list_->head_ = next_;
        if (next_) next_->prev_ = prev_; else if (list_) list_->tail_ = prev_;
        if (list_) --list_->count_;
        removed_ = true;
        value.reset();
        list_ = nullptr;
        prev_.reset();
    }

private:
    friend class TList<T>;
    std::weak_ptr<TListNode> prev_;
    std::shared_ptr<TListNode> next_;
    TList<T>* list_ = nullptr;
    bool removed_ = false;
};

template <class T>
using TLink = std::shared_ptr<TListNode<T>>;

template <class T>
class TList {
public:
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    ~TList() { clear(); }

    TLink<T> first_link() const { return head_; }
    TLink<T> last_link() const { return tail_.lock(); }
    int count() const { return count_; }

    TLink<T> append(std::shared_ptr<T> v) { return insert_after(std::move(v), last_link()); }
    TLink<T> add_first(std::shared_ptr<T> v) {
        auto n = make_node(std::move(v));
        n->next_ = head_;
        if (head_) head_->prev_ = n; else tail_ = n;
        head_ = n;
        return n;
    }
    // Inserts directly behind `link` (a live link of this list); a null or foreign link appends.
    TLink<T> insert_after(std::shared_ptr<T> v, const TLink<T>& link) {
        if (!link || link->removed_ || link->list_ != this) {
            auto last = last_link();
            if (!last) return add_first(std::move(v));
            return insert_after(std::move(v), last);
        }
        auto n = make_node(std::move(v));
        n->prev_ = link;
        n->next_ = link->next_;
        if (link->next_) link->next_->prev_ = n; else tail_ = n;
        link->next_ = n;
        return n;
    }
    void clear() {
        while (head_) head_->remove();
    }

private:
    friend class TListNode<T>;
    TLink<T> make_node(std::shared_ptr<T> v) {
        auto n = std::make_shared<TListNode<T>>();
        n->value = std::move(v);
        n->list_ = this;
        ++count_;
        return n;
    }
    TLink<T> head_;
    std::weak_ptr<TListNode<T>> tail_;
    int count_ = 0;

    template <class U, class C> friend void list_sort(TList<U>& list, int ascending, C compare);
    template <class U> friend void list_sort(TList<U>& list, int ascending);
    // Puts every live link of the list in the given order (the sort's result).
    void relink(const std::vector<TLink<T>>& e) {
        head_ = e.front();
        tail_ = e.back();
        for (size_t i = 0; i < e.size(); ++i) {
            e[i]->prev_ = i ? e[i - 1] : TLink<T>();
            e[i]->next_ = i + 1 < e.size() ? e[i + 1] : TLink<T>();
        }
    }
};

template <class T> using TListRef = std::shared_ptr<TList<T>>;

template <class T> TListRef<T> list_new() { return std::make_shared<TList<T>>(); }
template <class T> TLink<T> list_append(TList<T>& list, std::shared_ptr<T> v) { return list.append(std::move(v)); }
template <class T> TLink<T> list_add_first(TList<T>& list, std::shared_ptr<T> v) { return list.add_first(std::move(v)); }
template <class T> TLink<T> list_first_link(const TList<T>& list) { return list.first_link(); }
template <class T> void list_clear(TList<T>& list) { list.clear(); }
template <class T> int list_count(const TList<T>& list) { return list.count(); }

// Removes the first link holding `v`.
template <class T> void list_remove_value(TList<T>& list, const std::shared_ptr<T>& v) {
    for (auto n = list.first_link(); n; n = n->next_link())
        if (n->value == v) { n->remove(); return; }
}

// A shallow copy: the same objects in new links, which the objects do not know about.
template <class T> TListRef<T> list_copy(const TList<T>& list) {
    auto copy = list_new<T>();
    for (auto n = list.first_link(); n; n = n->next_link()) copy->append(n->value);
    return copy;
}

// The compare the objects carry themselves (map objects: their drawing order).
template <class T> int list_compare_default(const T& a, const T& b) { return a.compare(b); }

// A stable bubble sort: each pass compares every entry with the next from the front and swaps them
// when compare(entry, next) > 0; a pass stops before the entry the previous pass carried to the end;
// the sort ends after a pass without a swap. The compares the game uses are not orders, so the
// result is what exactly this procedure gives. Links are moved, never values.
template <class T, class C> void list_sort(TList<T>& list, int ascending, C compare) {
    std::vector<TLink<T>> e;
    for (auto n = list.first_link(); n; n = n->next_link()) e.push_back(n);
    if (e.size() < 2) return;
    bool moved = false;
    for (size_t m = e.size() - 1; m >= 1; --m) {
        bool swapped = false;
        for (size_t i = 0; i < m; ++i) {
            int c = compare(*e[i]->value, *e[i + 1]->value);
            if (ascending ? c > 0 : c < 0) { std::swap(e[i], e[i + 1]); swapped = moved = true; }
        }
        if (!swapped) break;
    }
    if (!moved) return;
    list.relink(e);
}
// A type whose compare depends on a small key of each object only may carry that key:
// `sort_key()` and the static `compare_keys(a, b)`, which gives exactly what a.compare(b) gives. The
// default sort then reads every object once and runs the very same passes over a packed array of
// keys, with no virtual call or pointer chase per compare.
template <class T>
concept KeyedCompare = requires(const T& t) {
    { T::compare_keys(t.sort_key(), t.sort_key()) } -> std::convertible_to<int>;
};

// The passes of list_sort over a packed array of keys, exactly: each pass compares every entry
// with the next from the front and swaps them when compare(entry, next) says so. Compares whose
// outcome is already known are skipped: a pass starts one before the first swap of the pass before
// (nothing ahead of it changed), and it stops at the first entry it leaves in place at or beyond the
// last swap of the pass before, since every pair from there on is a pair the pass before compared
// and left alone.
template <class Entry, class Swaps> void bubble_passes(std::vector<Entry>& k, Swaps swaps) {
    size_t first = 0, last = k.size() - 1;   // the pass before: first and last swap
    for (size_t m = k.size() - 1; m >= 1; --m) {
        size_t i = first > 0 ? first - 1 : 0;
        size_t new_first = SIZE_MAX, new_last = 0;
        Entry cur = k[i];
        bool kept_in_place = true;   // the entry at i stands where the pass before left it
        for (; i < m; ++i) {
            if (kept_in_place && i > last) break;
            const Entry next = k[i + 1];
            bool s = swaps(cur, next);
            if (s) {
                k[i] = next;
                if (new_first == SIZE_MAX) new_first = i;
                new_last = i;
            } else {
                k[i] = cur;
                cur = next;
            }
            kept_in_place = !s;
        }
        k[i] = cur;
        if (new_first == SIZE_MAX) break;
        first = new_first;
        last = new_last;
    }
}

template <class T> void list_sort(TList<T>& list, int ascending) {
    if constexpr (KeyedCompare<T>) {
        using Key = decltype(std::declval<const T&>().sort_key());
        struct Entry {
            Key key;
            uint32_t index;
        };
        std::vector<TLink<T>> e;
        std::vector<Entry> k;
        for (auto n = list.first_link(); n; n = n->next_link()) {
            k.push_back({n->value->sort_key(), (uint32_t)e.size()});
            e.push_back(n);
        }
        if (e.size() < 2) return;
        bool ordered = false;
        if constexpr (requires(const std::vector<Entry>& v) { T::keys_form_an_order(v); }) {
            // Where the compare is a plain order on these very keys, the passes end in the stable
            // sorted order, which costs n log n rather than up to n * n.
            if (T::keys_form_an_order(k)) {
                auto less = [](const Entry& a, const Entry& b) { return T::key_before(a.key, b.key); };
                if (ascending) std::stable_sort(k.begin(), k.end(), less);
                else std::stable_sort(k.begin(), k.end(), [&less](const Entry& a, const Entry& b) { return less(b, a); });
                ordered = true;
            }
        }
        if (!ordered && ascending)
            bubble_passes(k, [](const Entry& a, const Entry& b) { return T::compare_keys(a.key, b.key) > 0; });
        else if (!ordered)
            bubble_passes(k, [](const Entry& a, const Entry& b) { return T::compare_keys(a.key, b.key) < 0; });
        bool moved = false;
        for (size_t i = 0; i < k.size() && !moved; ++i) moved = k[i].index != i;
        if (!moved) return;
        std::vector<TLink<T>> sorted(e.size());
        for (size_t i = 0; i < k.size(); ++i) sorted[i] = std::move(e[k[i].index]);
        list.relink(sorted);
    } else {
        list_sort(list, ascending, [](const T& a, const T& b) { return list_compare_default(a, b); });
    }
}

// Walks a list in order: the next link is taken before the current value is handed out, and
// links whose value was cleared are skipped.
//     for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();) ...
template <class T>
class TListCursor {
public:
    explicit TListCursor(const TList<T>& list) : next_(list.first_link()) {}
    std::shared_ptr<T> next() {
        while (next_) {
            auto cur = next_;
            next_ = cur->next_link();
            if (cur->value) { current_ = cur; return cur->value; }
        }
        current_.reset();
        return nullptr;
    }
    // The link of the value handed out last.
    const TLink<T>& current_link() const { return current_; }

private:
    TLink<T> next_;
    TLink<T> current_;
};
