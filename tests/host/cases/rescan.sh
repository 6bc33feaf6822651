# A changed games list rescans the games without an entry; the Rescan command empties and rescans one,
# as far back as its turns are in memory (the trace shows the host's list of them).
cat > script <<'SCRIPT'
gameslist
gameslist
open "Туманность Вуали" 4
command Enable
trace on
command Rescan
SCRIPT
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
iconv -f CP1251 -t UTF-8 home/PLUGINS/Sightlines.ini
# A game whose turns begin past 1 and have a gap: the count the host gives is its newest turn's
# number, so the rescan reaches the turns below the newest. A relation may be left empty.
cat > late.json <<'JSON'
{"games": [{"name": "The Long Campaign of the Outer Spiral Arm, Second Season for Veterans", "races": [{"name": "Me"}],
  "turns": [{"number": 1, "planets": [], "races": [{"name": "Me", "relation": "Self", "shipTypes": 1}]}]},
  {"name": "Late", "races": [{"name": "Me"}, {"name": "Early"}, {"name": "Gone"}],
  "turns": [
    {"number": 3, "planets": [{"id": "1", "owner": "Early"}], "races": [{"name": "Me", "relation": "Self", "shipTypes": 1},
      {"name": "Early", "relation": "", "shipTypes": 0}]},
    {"number": 5, "planets": [{"id": "2", "owner": "Gone"}], "races": [{"name": "Me", "relation": "Self", "shipTypes": 1}]},
    {"number": 6, "planets": [], "races": [{"name": "Me", "relation": "Self", "shipTypes": 1}]}]}]}
JSON
printf '%s\n' 'open Late 6' 'command Rescan' > late-script
"$HOST" --home home-late --plugin "$MODULE" play late.json --script late-script > /dev/null
echo "late turns: exit $?"
# The games list shows them as runs: 3, 5-6 (4 is no turn of it); in a file, a long line stays one line;
# the word on games counted as filtered comes for any such game, not only the last.
printf 'games\nopen Late 4\n' | "$HOST" --home home-late --plugin "$MODULE" play late.json
iconv -f CP1251 -t UTF-8 home-late/PLUGINS/Sightlines.ini
# With no game filtered, the games list has no word on games counted as filtered.
printf '{"games": [{"name": "Solo", "races": [{"name": "Me"}], "turns": [%s, %s]}]}' \
  '{"number": 1, "planets": [{"id": "1", "owner": "Me"}], "races": [{"name": "Me", "relation": "Self", "shipTypes": 1}]}' \
  '{"number": 2, "planets": [], "races": [{"name": "Me", "relation": "Self", "shipTypes": 1}]}' > solo.json
printf 'open Solo\ngames\n' | "$HOST" --home home-solo --plugin "$MODULE" play solo.json |
  grep -e '"Solo": turns' -e 'counts as filtered'
# A long rescan names its first twenty turns, then its last one and how many there were: here one
# more than twenty.
{ printf '{"games": [{"name": "Many", "races": [{"name": "Me"}], "turns": ['
  for t in $(seq 1 22); do
    [ "$t" = 1 ] || printf ','
    printf '{"number": %d, "planets": [], "races": [{"name": "Me", "relation": "Self", "shipTypes": 1}]}' "$t"
  done
  printf ']}]}\n'; } > many.json
printf '%s\n' 'open Many' 'command Rescan' > many-script
"$HOST" --home home-many --plugin "$MODULE" play many.json --script many-script | grep scanned
