#!/bin/sh
# Screenshots of the workbench for a reviewer: a demo circuit, every example circuit, property
# dialogs, then the amplifier example running with its oscilloscope window.
#   screenshots.sh KEST_SCREENS OUT_FOLDER EXAMPLES_FOLDER [KEST_SCREENS_DIALOGS]
set -eu
screens="$1"; out="$2"; examples="$3"; dialogs="${4:-}"
rm -rf "$out"
xvfb-run -a -s "-screen 0 1280x900x24" "$screens" "$out"
if [ -n "$dialogs" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" "$dialogs" "$out/dialogs"
fi
set -- "$examples"/*.kst
if [ -f "$1" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" "$screens" "$out/examples" "$@"
fi
if [ -f "$examples/amplifier.kst" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" "$(dirname "$screens")/kest_screens_scope" "$out/oscilloscope" "$examples/amplifier.kst"
fi
echo "screenshots in $out"
