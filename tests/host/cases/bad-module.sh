# A module that cannot be loaded, or lacks an entry point, is refused with one line.
echo quit > script
"$HOST" --home home --plugin missing.so play "$SAMPLE" --script script
echo "exit $?"
"$HOST" --home home --plugin "$BROKEN_MODULE" play "$SAMPLE" --script script
echo "exit $?"
# A demo that cannot load its module leaves no home of its own behind.
mkdir tmp
TMPDIR=$PWD/tmp TEMP=$PWD/tmp TMP=$PWD/tmp "$HOST" --plugin "$BROKEN_MODULE" demo > /dev/null 2>&1
echo "demo with a broken module: exit $?, $(find tmp -maxdepth 1 -name "sightlines-demo-*" | wc -l) left behind"
# The host's version needs no plug-in.
"$HOST" --plugin missing.so --version | grep -c "^plug-in: none loaded"
echo "version without a plug-in: exit ${PIPESTATUS[0]}"
