/*
 * Each key joins a prefix to the plug-in's number, and the prefixes 1 to 5 order the commands.
 */
#include "MenuDeclaration.h"

#include "MenuCommands.h"
#include "framework/CMapStringToString.h"
#include "plugin/HostConstants.h"

void DeclareMenu(CMapStringToString& map)
{
    map.SetAt("MenuItem:" SIGHTLINES_PLUGIN_NUMBER, "Sightlines");
    // The captions are the macros OnUserCommand compares with, so both sides change together.
    map.SetAt("1:" SIGHTLINES_PLUGIN_NUMBER, COMMAND_ENABLE);
    map.SetAt("2:" SIGHTLINES_PLUGIN_NUMBER, COMMAND_DISABLE);
    map.SetAt("3:" SIGHTLINES_PLUGIN_NUMBER, COMMAND_ADD_RACES);
    map.SetAt("4:" SIGHTLINES_PLUGIN_NUMBER, COMMAND_REMOVE_RACES);
    map.SetAt("5:" SIGHTLINES_PLUGIN_NUMBER, COMMAND_RESCAN);
    map.SetAt("Filtering:" SIGHTLINES_PLUGIN_NUMBER, RACE_TABLE_ID);
}
