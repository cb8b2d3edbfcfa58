#!/usr/bin/env bash
# Offers Quickleaf on this user's desktop: a menu entry that opens text and
# PDF files with it, and its icon. Only the current user's data folder is
# touched (~/.local/share); nothing is installed system-wide.
#
#   scripts/install-desktop.sh [runnable folder]   # default: build/Quickleaf
#   scripts/install-desktop.sh --remove
set -euo pipefail

data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
entry="$data_home/applications/quickleaf.desktop"
icon="$data_home/icons/hicolor/256x256/apps/quickleaf.png"

refresh() {
  if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database "$data_home/applications" >/dev/null 2>&1 || true
  fi
  if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$data_home/icons/hicolor/index.theme" ]; then
    gtk-update-icon-cache -q -t "$data_home/icons/hicolor" || true
  fi
}

if [ "${1:-}" = "--remove" ]; then
  rm -f "$entry" "$icon"
  refresh
  echo "Removed the Quickleaf desktop entry and icon."
  exit 0
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${1:-$here/build/Quickleaf}"
if [ ! -x "$folder/quickleaf" ]; then
  echo "install-desktop: no program at $folder/quickleaf (build it first: make build)" >&2
  exit 1
fi
folder="$(cd "$folder" && pwd -P)"
program="$folder/quickleaf"

# The Exec line takes the program in double quotes, with ", `, $ and \ escaped
# by a backslash, every backslash doubled once more (the file's strings are
# unescaped first) and % written %%. TryExec is a plain string.
exec_path="$(printf '%s' "$program" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g' -e 's/%/%%/g')"
tryexec_path="$(printf '%s' "$program" | sed -e 's/\\/\\\\/g')"

mkdir -p "$(dirname "$entry")" "$(dirname "$icon")"
install -m 0644 "$folder/resources/quickleaf.png" "$icon"
while IFS= read -r line; do
  line="${line//@EXEC@/"\"$exec_path\""}"
  line="${line//@TRYEXEC@/"$tryexec_path"}"
  printf '%s\n' "$line"
done < "$folder/resources/quickleaf.desktop" > "$entry.tmp"
chmod 0644 "$entry.tmp"
mv "$entry.tmp" "$entry"
refresh
echo "Installed $entry"
echo "Installed $icon"
