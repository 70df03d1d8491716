#!/usr/bin/env bash
# Brings the translations in GUIApplication/Resources/Language up to date with
# the program's texts, then lists (on stdout) every text still to be translated: the ones
# lupdate added (empty) and the ones left unfinished, with lupdate's guess from
# an earlier wording where it made one. Exits 1 while anything is left.
#   tools/update_translations.sh          update every .ts, then list
#   tools/update_translations.sh --list   list only, change nothing
#   tools/update_translations.sh > todo.tsv
#     then write each translation into the third column of its line and
#   tools/translations.py fill todo.tsv && tools/update_translations.sh
# (or translate in the .ts itself, or in Qt Linguist); tst_translations checks
# the result.
set -euo pipefail
cd "$(dirname "$0")/.."
files=(GUIApplication/Resources/Language/*.ts)
if [ "${1:-}" != "--list" ]; then
  # No locations: the entries do not move with every edit of a source file.
  # Texts no longer in the sources are dropped; a changed wording keeps the
  # old translation as a guess, marked unfinished.
  lupdate -locations none -no-obsolete GUIApplication -ts "${files[@]}" >&2
fi
exec python3 tools/translations.py list "${files[@]}"
