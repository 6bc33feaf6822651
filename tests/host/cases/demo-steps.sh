# The demo as a newcomer runs it: each step, what it explains, and what the host answers, in a
# fresh home of its own that it removes.
"$HOST" --plugin "$MODULE" demo | sed -e 's|[^ ]*sightlines-demo-[A-Za-z0-9]*|<demo-home>|g' -e '/<demo-home>/s|\\|/|g'
echo "demo: exit ${PIPESTATUS[0]}"
