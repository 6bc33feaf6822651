# Why a race is shown or hidden, told from the plug-in's own filter and the game files; the
# shortcuts a player types; names matched without regard to case, and near misses.
cat > script <<'SCRIPT'
open "andromeda rim" 1
why krell
enable
why Krell
why Zorg
why Oshenni
disable
why Zorg
enable
open "Andromeda Rim" 2
why oshenni
why velari
add skarn
why Skarn
open "Туманность Вуали" 4
rescan
open "Andromeda Rim" 2
why Skarn
why Krel
select 'Krell' "Тарханы" Zo\rg  # a comment after the command
select "Krell\\"
opne "Andromeda Rim"
help why
rescan
why Skarn
config
untick "Add race when found a planet"
untick "Add race when encounter a ship"
untick "Show races when war"
ok
why Zorg
open "pegasus drift"
games
why Velari
open "Andromeda Rim" 2
remove Krell
rescan
why Krell
quit
SCRIPT
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
# Names with quotes and backslashes are shown as they are typed back; inside double quotes a
# backslash escapes only a quote or a backslash.
printf '{"games": [{"name": "Rim \\"Alpha\\"", "races": [{"name": "Back\\\\slash"}], "turns": [{"number": 1, "planets": [], "races": [{"name": "Back\\\\slash", "relation": "Peace", "shipTypes": 0}]}]}]}' > quoted.json
printf '%s\n' 'open "rim \"alpha\""' 'why Back\slash' 'why "Back\\slash"' 'why "Back\slash"' 'why "Back\\slash" "Rim \"Alpha\""' > quoted
"$HOST" --home home-quoted --plugin "$MODULE" play quoted.json --script quoted 2>&1 | grep -E '^(opened|stdin|.*error|"Back)'
# Planet ids in the players' language, owned and passed over, shown as they were written.
printf '{"games": [{"name": "G", "races": [{"name": "Рус"}], "turns": [{"number": 1, "planets": [{"id": "Земля", "owner": "Рус"}, {"id": "#Луна", "owner": "Рус"}], "races": [{"name": "Рус", "relation": "Peace", "shipTypes": 0}]}]}]}' > planets.json
printf '%s\n' 'open G' 'why Рус' > planets
"$HOST" --home home-planets --plugin "$MODULE" play planets.json --script planets 2>&1 | grep -A1 "^  planets"
