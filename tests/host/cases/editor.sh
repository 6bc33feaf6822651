# A race file that an editor saved again in UTF-8, with a race added by hand in it: its races still
# show, the host says what was done, and the close writes the names as the host gives them.
mkdir -p home/PLUGINS
printf '\357\273\277+Andromeda Rim\r\nKrell\r\nVelari\r\n\320\242\320\260\321\200\321\205\320\260\320\275\321\213\r\nSkarn\r\n\r\n' \
  > home/PLUGINS/Sightlines.ini
printf '%s\n' 'open "Andromeda Rim" 1' racefile quit | "$HOST" --home home --plugin "$MODULE" play "$SAMPLE"
echo "exit $?"
echo "the race file, read in Windows-1251:"
iconv -f CP1251 -t UTF-8 home/PLUGINS/Sightlines.ini | tr -d '\r'
echo "the backup begins with the editor's mark: $(head -c 3 home/PLUGINS/Sightlines.ini.bak | od -An -tx1)"
# Shown again as it is now, in Windows-1251: its names as the terminal writes them.
printf '%s\n' racefile | "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" 2>&1 | grep '^  |'
# Saved with bare line ends, as editors elsewhere save: the empty line between the blocks shows.
printf '+Andromeda Rim\nKrell\n\n-Pegasus Drift\nZorg\n' > home/PLUGINS/Sightlines.ini
printf '%s\n' racefile | "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" 2>&1 | grep '^  |'
