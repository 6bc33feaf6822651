# Output that cannot be written ends the run with 1, said once, as for any tool; a reader that went
# away ends it quietly, as the broken pipe's signal ends other tools (141). Either way the session
# is still closed through the plug-in, so the race file is written.
"$HOST" --help > /dev/full
echo "help into a full device: exit $?"
"$HOST" --plugin "$MODULE" --version > /dev/full
echo "version into a full device: exit $?"
printf '%s\n' 'open "Andromeda Rim" 1' 'add Skarn' > script
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script > /dev/full
echo "session into a full device: exit $?"
[ -f home/PLUGINS/Sightlines.ini ] && echo "the plug-in was closed: race file written"
# A reader that went away: far more output than a pipe holds, and the reader takes one line.
{ echo 'open "Andromeda Rim" 1'; for _ in $(seq 1 3000); do echo table; done; } > long
rm -r home
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script long | head -n 1
echo "session into a closed pipe: exit ${PIPESTATUS[0]}"
[ -f home/PLUGINS/Sightlines.ini ] && echo "the plug-in was closed: race file written"
