# The options page: its boxes, ticking and unticking, and confirming it.
cat > script <<'SCRIPT'
open "Andromeda Rim" 1
command Enable
config
options
untick "Show races when war"
untick 3001
tick 3001
options
ok
table
config
options
SCRIPT
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
