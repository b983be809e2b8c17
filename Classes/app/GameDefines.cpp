/*
 * Provides the single definition of each global declared extern in the header.
 */
#include "app/GameDefines.h"

engine::Size visibleSize;
engine::Size screenSize;
engine::Size design_size;
engine::Size frame_size;
int resourceType = 0;
