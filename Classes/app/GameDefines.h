#pragma once
// Shared by every source file of the game: the global visible size and the
// default font.

#include "engine/base/Math.h"

// The visible area in points, written once at launch.
extern engine::Size visibleSize;
extern engine::Size screenSize;
extern engine::Size design_size;
extern engine::Size frame_size;

// Default TrueType font of the game's labels.
static const char* const kDefaultFont = "fonts/Chewy.ttf";

// Doubles the dialog's and the tip layer's font sizes when 1; nothing sets it.
extern int resourceType;
