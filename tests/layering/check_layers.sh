#!/usr/bin/env bash
# check_layers.sh SOURCE_DIR LINKS_FILE: fails, naming each offence, when a file includes a
# header of a higher layer, when a library links one of a higher layer, when the model or the
# simulation uses widgets, or when the installer uses the workbench.
set -u
src="$1"
links="$2"
cd "$src" || exit 2

rank() { # folder (first path component) -> layer, or nothing for folders outside the layers
    case "${1%%/*}" in
    library | engine) echo 0 ;;
    model) echo 1 ;;
    simulation) echo 2 ;;
    instruments) echo 3 ;;
    editor) echo 4 ;;
    app) echo 5 ;;
    esac
}

layered=(library engine model simulation instruments editor app)
failures=0
fail() {
    echo "layering: $*"
    failures=$((failures + 1))
}

# Where the headers of the layers live, by name (a name may stand in two folders).
declare -A home
while read -r header; do
    name="${header##*/}"
    home[$name]="${home[$name]:-} $header"
done < <(find "${layered[@]}" -name '*.h' | sort)

# Include arrows point down or sideways: a header found beside the file, or else one of that
# name in the file's layer or below.
while read -r file; do
    from=$(rank "$file")
    dir="${file%/*}"
    while IFS= read -r included; do
        [ -f "$dir/$included" ] && continue
        candidates="${home[${included##*/}]:-}"
        [ -n "$candidates" ] || continue
        ok=0
        for candidate in $candidates; do
            [ "$(rank "$candidate")" -le "$from" ] && ok=1
        done
        [ "$ok" = 1 ] || fail "$file includes$candidates from a higher layer"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "${layered[@]}" \( -name '*.h' -o -name '*.cpp' \) | sort)

# No widgets below the editor's layer.
widgets='#[[:space:]]*include[[:space:]]*<Q(tWidgets|tPrintSupport|Widget|Application|MessageBox|Dialog|MainWindow|Printer|PrintDialog)'
while IFS= read -r hit; do
    fail "widgets below the editor: $hit"
done < <(grep -rnE "$widgets" model simulation library engine)

# The installer shares nothing with the workbench.
while IFS= read -r hit; do
    header="${hit##*#include \"}"
    header="${header%%\"*}"
    if [ -n "${home[${header##*/}]:-}" ] && [ ! -f "setup/$header" ]; then
        fail "the installer uses the workbench: $hit"
    fi
done < <(grep -rn '#include "' setup)

# Link arrows point down or sideways.
while read -r target folder dep dep_folder; do
    from=$(rank "$folder")
    to=$(rank "$dep_folder")
    if [ "${folder%%/*}" = setup ] && [ -n "$to" ]; then
        fail "the installer links $dep"
    fi
    [ -n "$from" ] && [ -n "$to" ] || continue
    if [ "$to" -gt "$from" ]; then
        fail "$target ($folder) links $dep ($dep_folder) from a higher layer"
    fi
done <"$links"
[ -s "$links" ] || fail "no link graph in $links"

if [ "$failures" -gt 0 ]; then
    echo "layering: $failures offence(s)"
    exit 1
fi
echo "layering: every include and link points down"
