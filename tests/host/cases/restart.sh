# The race file and the options outlive the host: a second run starts where the first stopped.
printf '%s\n' 'open "Andromeda Rim" 1' 'command Enable' 'select Skarn' 'command "Add race(s)"' config \
  'untick "Show races when war"' ok > first
printf '%s\n' 'open "Andromeda Rim" 1' config options racefile > second
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script first > /dev/null
echo "first run: exit $?"
cat home/settings.json
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" < second
echo "second run: exit $?"
