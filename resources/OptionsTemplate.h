#pragma once

#include "framework/DialogTemplate.h"

// The options page as the framework creates it.
extern const DLGTEMPLATEDESC g_optionsTemplate;
