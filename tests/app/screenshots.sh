#!/bin/sh
# Screenshots of the workbench for a reviewer: a demo circuit, every example circuit, property
# dialogs, then a circuit being built.
#   screenshots.sh KEST_SCREENS OUT_FOLDER EXAMPLES_FOLDER [KEST_SCREENS_DIALOGS [KEST_SCREENS_EDITING]]
set -eu
screens="$1"; out="$2"; examples="$3"; dialogs="${4:-}"; editing="${5:-}"
rm -rf "$out"
xvfb-run -a -s "-screen 0 1280x900x24" "$screens" "$out"
if [ -n "$dialogs" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" "$dialogs" "$out/dialogs"
fi
if [ -n "$editing" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" "$editing" "$out/editing"
fi
set -- "$examples"/*.kst
if [ -f "$1" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" "$screens" "$out/examples" "$@"
fi
echo "screenshots in $out"
