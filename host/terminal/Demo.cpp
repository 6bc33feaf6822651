/*
 * Holds the whole demo as one block of text and hands it out; nothing here runs it. The order of
 * its lines matters, since what is told rests on the state the commands before it left: filtering
 * is enabled before "why Zorg", and turn 2 is opened before "why Oshenni".
 */
#include "Demo.h"

const std::string& DemoScript()
{
    // Built on the first call and kept until the program ends, so the reference stays good between
    // calls. Everything between the DEMO delimiters is script, quotes and parentheses included, so
    // a C++ comment put there would become a line of it.
    static const std::string s_script = R"DEMO(## Sightlines narrows the race table to the races you have met.
about
games
## A new turn arrives. The plug-in asks the host for the turn's planets and their owners, then for
## the ship types known of each race. The trace shows those questions and the host's answers once.
trace on
open "Andromeda Rim" 1
trace off
## Krell and Velari own planets you see. Oshenni's only planet has an id beginning with "#": such
## planets are passed over. Zorg is at war with you, but you have never met it.
## The first races recorded made an entry for the game, and a new entry starts with filtering off,
## so that nothing vanishes before you ask for it: every race shows. Switch filtering on.
enable
## Now only the races met show, and Zorg, because "Show races when war" keeps races at war in view.
why Zorg
## Turn 2: Oshenni's ship types are seen, which counts as meeting them.
open "Andromeda Rim" 2
why Oshenni
## You met the Skarn at a conference; add them by hand.
add Skarn
## The options page: untick "Show races when war", and rows at war that were never met go.
config
options
untick "Show races when war"
ok
## The list of games changes: each game without an entry is scanned, turn by turn, from the
## newest but one down; with "Scan only InMemory turns" on, the walk stops at the first turn on
## disk. The newest turn is left to its own arrival, when you open it.
gameslist
## "Туманность Вуали" was scanned at turns 3 and 2; turn 1 is on disk. "Pegasus Drift" has only
## one turn, the newest, so nothing was scanned there and the game still has no entry.
games
open "Туманность Вуали"
enable
## Closing writes the race file and the options.
quit
)DEMO";
    return s_script;
}
