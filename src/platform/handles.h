#pragma once
// Integer image handles (0 = none), resolved at each use.
#include "platform/image.h"

int rt_handle_acquire(const TImageRef& image);       // 0 for a null picture
TImageRef rt_handle_resolve(int handle);             // null for 0 or a released handle
void rt_handle_release(int handle);
