// The captions of the menu commands; the host sends the caption of the command picked.
#pragma once

#define COMMAND_ENABLE "Enable"
#define COMMAND_DISABLE "Disable"
#define COMMAND_ADD_RACES "Add race(s)"
#define COMMAND_REMOVE_RACES "Remove race(s)"
#define COMMAND_RESCAN "Rescan"

// The host's table of races.
#define RACE_TABLE_ID "13"
