#!/bin/sh
# Started by WebKitWebDriver in place of the program: runs it and records its
# exit code, which the driver itself never reports.
"$ZELMOR_APP" "$@"
code=$?
echo "$code" > "$ZELMOR_EXIT_FILE"
exit "$code"
