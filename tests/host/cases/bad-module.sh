# A module that cannot be loaded, or lacks an entry point, is refused with one line.
echo quit > script
"$HOST" --home home --plugin missing.so play "$SAMPLE" --script script
echo "exit $?"
"$HOST" --home home --plugin "$BROKEN_MODULE" play "$SAMPLE" --script script
echo "exit $?"
