# What people type and how their editors save it: names in any case, near misses, blanks unquoted,
# and scripts with CR LF or lone CR line ends and a byte-order mark.
printf '\xef\xbb\xbfopen "Andromeda Rim" 1\r\ncommand enable\r\ncommand Enabel\rconfig\r\n' > script
printf "%s\r\n" "tick 'show races when war'" 'untick show races when war' 'untick "show races when wra"' options >> script
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script
echo "exit $?"
