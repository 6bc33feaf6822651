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
# Output that stops being written part way (a file grown to its size limit, as a full disk stops
# it): said once, the session closed there, its later commands not run, exit 1. Not under Wine,
# whose server the limit stops as well.
if [ -z "${SIGHTLINES_HOST_PROGRAM:-}" ]; then
  rm -r home
  { cat long; echo 'add Skarn'; } > long-then-add
  ( trap '' XFSZ; ulimit -f 2; "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script long-then-add > limited 2> limited.err )
  echo "session into a file that stops growing: exit $?, $(grep -c 'standard output' limited.err) said"
  [ -f home/PLUGINS/Sightlines.ini ] && echo "the plug-in was closed: race file written"
  tr -d '\r' < home/PLUGINS/Sightlines.ini | grep -qx Skarn && echo "a command after the failed output was run"
fi
