/*
 * Keeps the demo's commands and the remarks told between them as one block of text, which the
 * caller gets by reference. The order matters, as later commands build on the entries and options
 * left by earlier ones.
 */
#include "Demo.h"

const std::string& DemoScript()
{
    // Built on the first call and kept until the program ends, so the reference stays valid.
    // Inside the raw string, quotes and the parentheses of "Add race(s)" need no escaping, but any
    // note added there becomes part of the script.
    static const std::string s_script = R"DEMO(## Sightlines narrows the race table to the races you have met.
about
games
## A new turn arrives: the plug-in asks for the turn's planets and their owners, then for the
## races' known ship types. Krell and Velari own planets you see; Oshenni's only planet is a
## "#" planet, so it is passed over; Zorg is at war with you but you have never met it.
trace on
open "Andromeda Rim" 1
trace off
## The game's first races made its entry, and a new entry starts switched off: every race shows.
command Enable
## Filtering is on: the races met show, and Zorg stays visible because it is at war.
## Turn 2: Oshenni's ships are seen; no planet of theirs is.
open "Andromeda Rim" 2
## You met the Skarn at a conference; add them by hand.
select Skarn
command "Add race(s)"
## The options page: untick "Show races when war", and rows at war that were never met go.
config
options
untick "Show races when war"
ok
## The list of games changes: each game without an entry is rescanned, turn by turn, from the
## newest but one down; with "Scan only InMemory turns" on, the walk stops at the first turn on disk.
gameslist
## "Туманность Вуали" was scanned at turns 3 and 2; turn 1 is on disk. "Pegasus Drift" has only
## one turn, the newest, which a rescan leaves to its own arrival: no race, so still no entry.
open "Туманность Вуали"
command Enable
## Closing writes the race file and the options.
quit
)DEMO";
    return s_script;
}
