// Values shared with the host.
#pragma once

#include "framework/AfxTypes.h"

// Tags this plug-in's menu items, its filter declaration and its view requests.
#define SIGHTLINES_PLUGIN_NUMBER "51467"

// The turn that stands for no particular turn.
const DWORD TURN_NONE = 0xFFFFFFFF;
