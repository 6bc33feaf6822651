#pragma once

#include "SampleGame.h"

#include <string>

// The demo's script: "## " lines are told, the others run as commands.
const std::string& DemoScript();
