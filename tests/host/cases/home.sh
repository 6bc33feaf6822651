# The host's home: one host at a time, a save that did not happen said, and the ways a run can stop.
printf '%s\n' 'open "Andromeda Rim" 1' > opening
# A second host on the same home is refused while the first runs, and starts once it has ended.
mkfifo feed
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" < feed > first.out 2>&1 &
exec 3> feed
until grep -q "loaded" first.out 2>/dev/null; do sleep 0.1; done
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script opening 2>&1 | sed -e "s/process [0-9]*/process <pid>/"
echo "second host while the first runs: exit ${PIPESTATUS[0]}"
echo quit >&3
exec 3>&-
wait
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script opening > /dev/null
echo "second host after the first: exit $?"
# The settings are written as the race file is: their mode is kept, and a link to them stays one.
chmod 640 home/settings.json
mv home/settings.json home/real-settings.json
ln -s real-settings.json home/settings.json
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script opening > /dev/null
echo "settings: $(stat -c %a home/real-settings.json), link: $(readlink home/settings.json)"
# PLUGINS made a plain file: nothing can be saved, and the host says so.
rm -rf home/PLUGINS
echo "not a folder" > home/PLUGINS
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script opening
echo "save impossible: exit $?"
rm home/PLUGINS
# --bail stops a script at its first failed command.
printf '%s\n' 'open "Andromeda Rim" 9999999999' 'open "Andromeda Rim" 99' games > failing
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script failing --bail
echo "bail: exit $?"
# Inputs that are not regular files are refused with the reason.
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script .
echo "script is a folder: exit $?"
# A folder the system marks hidden (to Wine, one whose name begins with a dot) is a folder as well.
mkdir .games
"$HOST" --home home --plugin "$MODULE" play .games
echo "game file is a hidden folder: exit $?"
mkdir home2 && mkdir home2/settings.json
"$HOST" --home home2 --plugin "$MODULE" play "$SAMPLE" --script opening
echo "settings.json is a folder: exit $?"
# Names from a file never drive the terminal.
printf '{"games": [{"name": "Evil\\u001b[2J", "races": [{"name": "A"}], "turns": [{"number": 1, "planets": [], "races": [{"name": "A", "relation": "Peace", "shipTypes": 0}]}]}]}' > evil.json
echo games | "$HOST" --home home --plugin "$MODULE" play evil.json | grep Evil
# A relative XDG_DATA_HOME is ignored.
HOME=$PWD/userhome XDG_DATA_HOME=relative "$HOST" --plugin "$MODULE" play "$SAMPLE" < /dev/null | sed -n 1p
"$HOST" --plugin "$MODULE" --version
"$HOST"
echo "no subcommand: exit $?"
# The demo in a home the player names: made, kept, and never one that holds a race file or settings
# already.
"$HOST" --plugin "$MODULE" --home demo-home demo > /dev/null
echo "demo in a named home: exit $?, kept: $(ls demo-home/PLUGINS | tr "\n" " ")"
"$HOST" --plugin "$MODULE" --home demo-home demo
echo "demo in a used home: exit $?"
mkdir settings-home && echo '{}' > settings-home/settings.json
"$HOST" --plugin "$MODULE" --home settings-home demo
echo "demo in a home with settings only: exit $?, left: $(cat settings-home/settings.json)"
# A race file that is a link to one kept elsewhere is written there, and the close says nothing of
# it not being written.
mkdir -p linked/PLUGINS && printf '+Andromeda Rim\r\nKrell\r\n\r\n' > kept-races.ini
ln -s ../../kept-races.ini linked/PLUGINS/Sightlines.ini
printf '%s\n' 'open "Andromeda Rim" 1' 'add Zorg' quit > adding
"$HOST" --home linked --plugin "$MODULE" play "$SAMPLE" --script adding > /dev/null
echo "linked race file: exit $?, $(tr -d '\r' < kept-races.ini | tr '\n' ' ')"
# The host's options may follow play and its game files.
"$HOST" --plugin "$MODULE" play "$SAMPLE" --home after-play --script opening > /dev/null
echo "options after play: exit $?$([ -f after-play/PLUGINS/Sightlines.ini ] && echo ", the race file saved there")"
# --trace shows the plug-in's requests from the start, as trace on does.
"$HOST" --plugin "$MODULE" --trace play "$SAMPLE" --home traced --script opening | grep -m 1 '^  -> '
# The host's options may follow demo too.
"$HOST" --plugin "$MODULE" demo --home demo-after > /dev/null
echo "options after demo: exit $?$([ -f demo-after/PLUGINS/Sightlines.ini ] && echo ", the race file saved there")"
