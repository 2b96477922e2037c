#pragma once
// Everything the game calls of the platform layer.
#include "platform/file.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/sys.h"
