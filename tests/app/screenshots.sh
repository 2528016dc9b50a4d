#!/bin/sh
# Screenshots of the workbench for a reviewer: a demo circuit, every example circuit (three of
# them also with the Window menu open) and the Components menu, property dialogs, a circuit
# being built, the print preview, then the amplifier example running with its oscilloscope window.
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
# The print preview of an example, at 100 % and 200 %, and the Print Size dialog.
print_screens="$(dirname "$screens")/kest_screens_print"
if [ -x "$print_screens" ] && [ -f "$examples/lamp.kst" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" "$print_screens" "$out/print" "$examples/lamp.kst"
fi
if [ -f "$examples/amplifier.kst" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" "$(dirname "$screens")/kest_screens_scope" "$out/oscilloscope" "$examples/amplifier.kst"
fi
echo "screenshots in $out"
