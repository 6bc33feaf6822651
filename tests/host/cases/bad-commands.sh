# A bad command gets one line and the session goes on; the exit status tells that one failed.
cat > script <<'SCRIPT'
fly
help fly
help gmes
help ame
racefile
table
select
command 1
open
open Nowhere
open "Andromeda Rim" 9
open "Andromeda Rim" 1 extra
WHY Andromeda Rim
open "Andromeda Rim
open "Andromeda Rim" 1
select Nobody
command Launch
add
remove
trace maybe
about extra
racefile extra
gameslist extra
command 1 2
games extra
table extra
menu extra
reload extra
rescan extra
enable extra
disable extra
config extra
ok extra
cancel extra
why Zorg Krell
quit extra
options
tick Nothing
ok
cancel
config
tick Nothing
tick Show races when war
untick Show races when war
about
quit
table
SCRIPT
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script no-such-script
echo "exit $?"
# A script that fails as it is read stops the start-up, as one that cannot be opened does.
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script /proc/self/mem
echo "exit $?"
"$HOST" --bogus demo
echo "exit $?"
"$HOST" play --script
echo "exit $?"
"$HOST" demo stray
echo "exit $?"
# Several, named as typed; a second subcommand is one of them.
"$HOST" demo stray "two words"
echo "exit $?"
"$HOST" demo play game.json
echo "exit $?"
# An argument before an unknown option is still an argument; a tab is a blank as a space is.
"$HOST" demo stray "$(printf 'tab\tbed')" --bogus
echo "exit $?"
# An empty argument is shown as one.
"$HOST" demo ""
echo "exit $?"
"$HOST" play
echo "exit $?"
# Two games that differ only in case: a name in neither case asks which, each exact one opens.
printf '{"games": [{"name": "Rim", "races": [], "turns": [{"number": 1, "planets": [], "races": []}]}, {"name": "RIM", "races": [], "turns": [{"number": 1, "planets": [], "races": []}]}]}' > twins.json
printf '%s\n' 'open rim' 'open RIM' 'open Rim' > twins
"$HOST" --home home --plugin "$MODULE" play twins.json --script twins
echo "exit $?"
# A game without turns is listed as such, and cannot be opened.
printf '{"games": [{"name": "Empty", "races": [], "turns": []}]}' > empty.json
printf '%s\n' games 'open Empty' > opening
"$HOST" --home home --plugin "$MODULE" play empty.json --script opening
echo "no turns: exit $?"
# A script saved in Windows-1251, not UTF-8: said so, also of "Ра", whose two bytes are a lead byte
# and one that only begins a character.
printf 'open "Andromeda Rim" 1\nselect \xd2\xe0\xf0\xf5\xe0\xed\xfb\nselect \xd0\xe0\n' > cp1251
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script cp1251 > /dev/null
echo "script in Windows-1251: exit $?"
# exit and \q leave as quit does: nothing after them runs; blanks around \q, as an editor may
# leave them, change nothing.
for way in exit '\q' $' \\q\t'; do
  printf '%s\n' "$way" about > leaving
  "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script leaving | grep -v '^home:\|^race file:'
  echo "$way: exit ${PIPESTATUS[0]}"
done
