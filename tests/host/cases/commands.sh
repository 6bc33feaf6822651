# The menu commands, through the menu the plug-in declared.
cat > script <<'SCRIPT'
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
