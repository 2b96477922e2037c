// Integer image handles: handle n names slot n - 1 of a table of picture references. Numbers are never
// reused, so a handle kept after its release resolves to nothing instead of to another picture.
#include "platform/handles.h"

#include <vector>

namespace {
std::vector<TImageRef> handle_table;
}

int rt_handle_acquire(const TImageRef& image) {
    if (!image) return 0;
    handle_table.push_back(image);
    return (int)handle_table.size();
}

TImageRef rt_handle_resolve(int handle) {
    if (handle <= 0 || handle > (int)handle_table.size()) return nullptr;
    return handle_table[handle - 1];
}

// The picture itself lives on while something else (an effect template, a menu) still holds it.
void rt_handle_release(int handle) {
    if (handle <= 0 || handle > (int)handle_table.size()) return;
    handle_table[handle - 1].reset();
}
