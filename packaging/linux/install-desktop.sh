#!/usr/bin/env bash
# Puts an installed Varnik into the current user's application menu: the desktop entry, its icons
# and its AppStream description under ~/.local/share, pointing at the folder this script is in.
# With --uninstall, removes them again.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
folder=$(dirname "$here")
data=${XDG_DATA_HOME:-$HOME/.local/share}
id=io.github.vexa.varnik
sizes=(16x16 32x32 48x48 scalable)

if [ "${1:-}" = "--uninstall" ]; then
    rm -f "$data/applications/$id.desktop" "$data/metainfo/$id.metainfo.xml"
    for size in "${sizes[@]}"; do
        rm -f "$data/icons/hicolor/$size/apps/varnik.png" "$data/icons/hicolor/$size/apps/varnik.svg"
    done
    exit 0
fi

if [ ! -x "$folder/varnik" ]; then
    echo "install-desktop.sh: no varnik program in $folder" >&2
    exit 1
fi

mkdir -p "$data/applications" "$data/metainfo"
for size in "${sizes[@]}"; do
    mkdir -p "$data/icons/hicolor/$size/apps"
    cp "$here/icons/hicolor/$size/apps/"varnik.* "$data/icons/hicolor/$size/apps/"
done
cp "$here/$id.metainfo.xml" "$data/metainfo/"

# The desktop entry starts this very folder's program. Exec quoting: double quotes around the
# path, with the characters that are special inside them escaped.
exec_path=$(printf '%s' "$folder/varnik" | sed -e 's/[\\"`$]/\\\\&/g')
sed -e "s|^Exec=.*|Exec=\"$exec_path\"|" -e "s|^TryExec=.*||" "$here/$id.desktop" \
    > "$data/applications/$id.desktop"

command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" || true
command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$data/icons/hicolor" || true
echo "Varnik is in the application menu; it runs $folder/varnik"
