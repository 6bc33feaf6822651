# A game file that cannot be read, parsed or understood stops the host before it writes anything.
run() {
  "$HOST" --home home --plugin "$MODULE" play "$@" < /dev/null
  echo "exit $?"
}
run missing.json
printf '{"games": [\n  {"name": "A", "races": [], "turns": []},\n  {"name": }\n]}\n' > syntax.json
run syntax.json
printf '{"games": [{"name": "A", "races": [], "turns": [], "colour": "red"}]}' > unknown-key.json
run unknown-key.json
# An owner no race of the game has, named as the file has it, in any alphabet.
printf '{"games": [{"name": "A", "races": [{"name": "R"}], "turns": [{"number": 1, "planets": [{"id": "1", "owner": "Q"}, {"id": "2", "owner": "Никто"}], "races": []}]}]}' > owner.json
run owner.json
printf '{"games": [{"name": "A", "races": [], "turns": [{"number": 2, "planets": [], "races": []}, {"number": 2, "planets": [], "races": []}]}]}' > twice.json
run twice.json
printf '{"games": [{"name": "A ☃", "races": [], "turns": []}]}' > snowman.json
run snowman.json
# U+0098 stands for the one byte Windows-1251 leaves undefined: no name can hold it.
printf '{"games": [{"name": "A\\u0098B", "races": [], "turns": []}]}' > undefined.json
run undefined.json
printf '{"games": [{"name": "A", "races": [], "turns": [{"number": -1, "planets": [], "races": []}]}]}' > negative.json
run negative.json
# A file that holds a list or a number, not the object of games, is no game file; nor is a turn
# whose races are no list.
printf '[{"games": []}]' > list.json
run list.json
printf '12' > number.json
run number.json
printf '{"games": [{"name": "A", "races": [], "turns": [{"number": 1, "planets": [], "races": 12}]}]}' > turn-races.json
run turn-races.json
# Planets whose identifiers are numbers: each is told, the file no less refused.
printf '{"games": [{"name": "A", "races": [{"name": "R"}], "turns": [{"number": 1, "planets": [{"id": 1, "owner": "R"}, {"id": 2, "owner": "R"}], "races": []}]}]}' > number-ids.json
run number-ids.json
run "$SAMPLE" "$SAMPLE"
# Comments are allowed; every content problem of a file is told in one run.
cat > three.json <<'JSON'
// Four problems, and comments around them.
{
  "games": [
    {
      "name": "G",   /* the game's name */
      "races": [{"name": "A"}, {"name": "-Minus"}, {"name": "Trail "}, {"name": "Tab\t"}],
      "turns": [{"number": 1, "number": 2, "planets": [], "races": []}]
    }
  ]
}
JSON
run three.json
printf '{"games": [{"name": " \\t ", "races": [], "turns": []}]} trailing' > blank-and-trailing.json
run blank-and-trailing.json
# A file whose path holds the word the parser's place is told by: the parser's own text is cut at its place.
mkdir -p the-league-of-the-outer-rim/every-season-and-its-games-kept-one-to-a-column
printf '{"games": []} trailing' > the-league-of-the-outer-rim/every-season-and-its-games-kept-one-to-a-column/g.json
run the-league-of-the-outer-rim/every-season-and-its-games-kept-one-to-a-column/g.json
# The race file drops any blank at a line's end, a vertical tab and a form feed as well.
printf '{"games": [{"name": "G", "races": [{"name": "Vt\\u000b"}, {"name": "Ff\\u000c"}], "turns": []}]}' > blank-ends.json
run blank-ends.json
run /dev/zero
[ -e home ] && echo "home was created" || echo "nothing written"
# A game file with comments loads.
printf '// A game of one turn.\n{"games": [{"name": "A", /* no races yet */ "races": [], "turns": [{"number": 1, "planets": [], "races": []}]}]}\n' > commented.json
echo games | "$HOST" --home home2 --plugin "$MODULE" play commented.json | grep turns
# Every problem of every object in one run, in file order with its line and column; a misspelt key
# is unknown, with a hint, as well as missing; the root object too.
cat > many.json <<'JSON'
{
  "games": [
    {"name": "A", "colour": "red",
     "races": [{"name": "R"}],
     "turns": [{"number": 1, "planets": [],
                "races": [{"name": "R", "relation": 5, "shipTypes": "x", "foo": 1, "ships": -1},
                          {"name": "R", "relation": "Peace", "shiptypes": 1}]}]}
  ],
  "gmaes": 1
}
JSON
run many.json
printf '{"game": []}' > root.json
run root.json
# A comma left before the end of a list: the comma is named.
printf '{"games": [\n  {"name": "A", "races": [], "turns": []},\n]}\n' > trailing-comma.json
run trailing-comma.json
printf '{"games": [\n  {"name": "A", "races": [], "turns": [],}\n]}\n' > trailing-comma-object.json
run trailing-comma-object.json
# A close with nothing before it, or only blanks: no comma to name.
printf ']\n' > closing.json
run closing.json
printf ' \n}' > closing-late.json
run closing-late.json
# The game's own words never stand for the library's: "column" in a name, past the length of the
# library's message, leaves the message as it is.
printf '{"games": [\n  {"name": "%s the fifth column", "races": [], "turns": [],}\n]}\n' "$(printf 'x%.0s' {1..200})" > column.json
run column.json
# Twenty problems are told, then how many more there were.
{
  printf '{"games": [{"name": "A", "races": [], "turns": [{"number": 1, "races": [], "planets": [\n'
  for i in $(seq 1 21); do printf '  {"id": "%s", "owner": "Nobody"}%s\n' "$i" "$([ "$i" -lt 21 ] && echo ,)"; done
  printf ']}]}]}\n'
} > twenty-one.json
run twenty-one.json
# Twenty are all told, with no count after them.
head -n 21 twenty-one.json | sed '$ s/,$//' > twenty.json
printf ']}]}]}\n' >> twenty.json
"$HOST" --home home --plugin "$MODULE" play twenty.json 2>&1 < /dev/null | grep -c "not a race of the game\|more problem"
# A NUL in a name; a race of a turn that the game lacks; a key with an escaped quote, placed at its start.
printf '{"games": [{"name": "A\\u0000B", "races": [], "turns": []}]}' > nul-byte.json
run nul-byte.json
printf '{"games": [{"name": "A", "races": [{"name": "R"}], "turns": [{"number": 1, "planets": [], "races": [{"name": "Q", "relation": "Peace", "shipTypes": 0}]}]}]}' > turn-race.json
run turn-race.json
printf '{"games": [{"name": "A", "co\\"lour": 1, "races": [], "turns": []}]}' > quote-key.json
run quote-key.json
printf '{"games": [{"name": "A", "races": [], "turns": [{"number": 1, "inMemory": "yes", "planets": [], "races": []}]}]}' > in-memory.json
run in-memory.json
# The largest numbers each field takes are taken.
printf '{"games": [{"name": "A", "races": [{"name": "R"}], "turns": [{"number": 4294967294, "planets": [], "races": [{"name": "R", "relation": "Peace", "shipTypes": 4294967295, "ships": 18446744073709551615}]}]}]}' > largest.json
printf 'games\nopen A 4294967294\n' | "$HOST" --home home3 --plugin "$MODULE" play largest.json | grep 'turns\|^opened'
# Turns listed out of order: the newest is the highest number.
printf '{"games": [{"name": "A", "races": [], "turns": [{"number": 3, "planets": [], "races": []}, {"number": 1, "planets": [], "races": []}, {"number": 2, "planets": [], "races": []}]}]}' > unordered.json
printf 'games\nopen A\nopen A 1\n' | "$HOST" --home home4 --plugin "$MODULE" play unordered.json | grep 'turns\|^opened'
# Lists that are not lists, items that are not objects, an empty planet id, and a name listed twice
# among the game's races, a turn's races and its planets.
printf '{"games": {"name": "A"}}' > games-object.json
run games-object.json
printf '{"games": [{"name": "A", "races": [{"name": "R"}, {"name": "R"}, {"name": ""}, 7], "turns": [{"number": 1, "planets": [{"id": "", "owner": ""}, {"id": "5", "owner": ""}, {"id": "5", "owner": ""}, "6"], "races": [{"name": "R", "relation": "Peace", "shipTypes": 0}, {"name": "R", "relation": "War", "shipTypes": 0}, true]}, -2.5e+1]}, "B"]}' > twice-each.json
run twice-each.json
# A game's name may begin with a sign, as a race's may not; a turn or a game without its races, or
# a game without its turns, is none.
printf '{"games": [{"name": "-1 лига", "races": [], "turns": [{"number": 1, "planets": []}]}, {"name": "+2", "turns": []}, {"name": "3", "races": []}]}' > signs.json
run signs.json
# Lists given as a text or a number, each told beside the other faults of its game or turn, and a
# planet without its owner.
printf '{"games": [{"name": "A", "race": [], "races": "none", "turns": 5}, {"name": "B", "races": [], "turns": [{"number": 1, "planet": [], "planets": 5, "races": "none"}]}]}' > scalar-lists.json
run scalar-lists.json
printf '{"games": [{"name": "A", "races": [{"name": "R"}], "turns": [{"number": 1, "planets": [{"id": "1"}], "races": []}]}]}' > ownerless.json
run ownerless.json
