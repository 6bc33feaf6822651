# A changed games list rescans the games without an entry; the Rescan command empties and rescans one.
cat > script <<'SCRIPT'
gameslist
gameslist
open "Туманность Вуали" 4
command Enable
command Rescan
SCRIPT
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
iconv -f CP1251 -t UTF-8 home/PLUGINS/Sightlines.ini
