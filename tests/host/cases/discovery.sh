# A new turn is scanned as it arrives; the trace shows each request and answer as the plug-in sent it.
# After the games are listed, the plug-in's requests still name the game open.
cat > script <<'SCRIPT'
open "Andromeda Rim" 1
command Enable
trace on
open "Andromeda Rim" 2
trace off
reload
games
trace on
config
ok
trace off
SCRIPT
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
