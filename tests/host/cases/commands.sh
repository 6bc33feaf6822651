# The menu commands, through the menu the plug-in declared.
cat > script <<'SCRIPT'
## A comment, as a script's are, whatever its marks.
help
menu
open "Andromeda Rim" 2
command Enable
command Enable
command Disable
command 1
select Zorg Skarn
command "Add race(s)"
select Zorg Тарханы
command 4
select
command "Remove race(s)"
command enable
quit
SCRIPT
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
iconv -f CP1251 -t UTF-8 home/PLUGINS/Sightlines.ini
# The game files changed during the session: a reload that no longer finds the open turn keeps the
# games as they were; one that finds it reads them again.
printf '{"games": [{"name": "A", "races": [], "turns": [{"number": 1, "planets": [], "races": []}, {"number": 2, "planets": [], "races": []}]}]}' > game.json
{
  printf 'open A 2\n'
  for _ in $(seq 100); do grep -q '^opened' out 2> /dev/null && break; sleep 0.1; done
  printf '{"games": [{"name": "A", "races": [], "turns": [{"number": 1, "planets": [], "races": []}]}]}' > game.json
  printf 'reload\ngames\n'
  for _ in $(seq 100); do grep -q 'turns 1-2' out 2> /dev/null && break; sleep 0.1; done
  printf '{"games": [{"name": "A", "races": [], "turns": [{"number": 2, "planets": [], "races": []}, {"number": 3, "planets": [], "races": []}]}]}' > game.json
  printf 'reload\ngames\n'
} | "$HOST" --home home-reload --plugin "$MODULE" play game.json > out
echo "exit $?"
cat out
# A selection names rows of the table shown: another turn opened forgets it, and Add race(s) then
# adds nothing.
printf '%s\n' 'open "Andromeda Rim" 2' 'command Enable' 'select Skarn' 'open "Andromeda Rim" 1' 'command "Add race(s)"' \
  quit > reopen
"$HOST" --home home-reopen --plugin "$MODULE" play "$SAMPLE" --script reopen | grep -e '^> ' -e ' shown, '
