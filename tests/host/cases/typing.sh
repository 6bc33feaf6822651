# What people type and how their editors save it: names in any case, near misses, blanks unquoted,
# and scripts with CR LF or lone CR line ends, a byte-order mark and a Ctrl-Z byte.
printf '\xef\xbb\xbfopen "Andromeda Rim" 1\r\ncommand enable\r\ncommand Enabel\rconfig\r\n' > script
# A Ctrl-Z byte is text like any other, not the end of the script.
printf '# \x1a\r\n' >> script
printf "%s\r\n" "tick 'show races when war'" 'untick show races when war' 'untick "show races when wra"' options >> script
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
# The same byte piped in: the commands after it run.
printf '# \x1a\nabout\n' | "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" | grep -c "^> about"
# A byte-order mark is the input's, at its start: one further on (two files joined) is its line's.
printf '\xef\xbb\xbfabout\n\xef\xbb\xbfabout\n' | "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" 2>&1 | grep -c "^> about"
# The configuration window closed without applying it; psql's way out; names escaped in the table
# (an escape sequence, a DEL) keep its columns in line.
printf '{"games": [{"name": "G", "races": [{"name": "Evil\\u001b[2J"}, {"name": "B"}, {"name": "Rub\\u007fout"}], "turns": [{"number": 1, "planets": [{"id": "1", "owner": "Evil\\u001b[2J"}], "races": [{"name": "Evil\\u001b[2J", "relation": "Peace", "shipTypes": 0}, {"name": "B", "relation": "Peace", "shipTypes": 0}, {"name": "Rub\\u007fout", "relation": "War", "shipTypes": 0}]}]}]}' > evil.json
printf '%s\n' 'open G' config 'untick 3000' cancel 'select b' '\qx' '\q' | "$HOST" --home home2 --plugin "$MODULE" play evil.json
echo "exit $?"
# A Russian game's name, typed in small letters, and mistyped.
printf '{"games": [{"name": "Туманность", "races": [{"name": "Зорги"}], "turns": [{"number": 1, "planets": [], "races": [{"name": "Зорги", "relation": "War", "shipTypes": 0}]}]}]}' > russian.json
printf '%s\n' 'open туманость' 'open туманность' | "$HOST" --home home3 --plugin "$MODULE" play russian.json
echo "exit $?"
