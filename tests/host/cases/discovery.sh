# A new turn is scanned as it arrives; the trace shows each request and answer as the plug-in sent it.
cat > script <<'SCRIPT'
open "Andromeda Rim" 1
command Enable
trace on
open "Andromeda Rim" 2
trace off
reload
SCRIPT
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
