#pragma once
// The root of every game object that lives in a platform list. Objects are shared references;
// the game breaks its own link cycles (an object and its list link point at each other).
#include <memory>

struct TObject {
    virtual ~TObject() = default;
    // The drawing-order compare used by list_compare_default; only map objects override it.
    virtual int compare(const TObject& other) const { (void)other; return 0; }
};
