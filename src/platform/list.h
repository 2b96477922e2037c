#pragma once
// Doubly linked lists of shared objects, with links that the game keeps (an object knows its own
// link, cursors name links). Rules every walk of the game relies on:
//  - a removed link has its value cleared and keeps its onward link, so a cursor standing on it
//    (or holding it as "next") can go on;
//  - a cursor takes the next link before it hands out the current value and skips cleared links,
//    so an object that removes itself or others ahead never disturbs the walk, and links appended
//    during the walk are visited unless the current link was the last one when it was handed out;
//  - the sort moves links, never values, so a link stays bound to its object for life.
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
template <class T> void list_sort(TList<T>& list, int ascending) {
    list_sort(list, ascending, [](const T& a, const T& b) { return list_compare_default(a, b); });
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
