#!/usr/bin/env bash
# Brings the translations in GUIApplication/Resources/Language up to date with
# the program's texts, then lists every text still to be translated: the ones
# lupdate added (empty) and the ones left unfinished, with lupdate's guess from
# an earlier wording where it made one. Exits 1 while anything is left.
#   tools/update_translations.sh          update every .ts, then list
#   tools/update_translations.sh --list   list only, change nothing
# Translate each listed entry in its .ts (fill <translation>, remove
# type="unfinished"), or in Qt Linguist; tst_translations checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."
files=(GUIApplication/Resources/Language/*.ts)
if [ "${1:-}" != "--list" ]; then
  # No locations: the entries do not move with every edit of a source file.
  # Texts no longer in the sources are dropped; a changed wording keeps the
  # old translation as a guess, marked unfinished.
  lupdate -locations none -no-obsolete GUIApplication -ts "${files[@]}"
fi
python3 - "${files[@]}" <<'PY'
import sys
import xml.etree.ElementTree as ET

left = 0
for path in sys.argv[1:]:
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            tr = message.find('translation')
            if tr.get('type') in ('vanished', 'obsolete'):
                continue
            forms = [f.text or '' for f in tr.iter('numerusform')] if message.get('numerus') == 'yes' else [tr.text or '']
            if tr.get('type') != 'unfinished' and all(f.strip() for f in forms):
                continue
            left += 1
            line = '%s: %s: %r' % (path, name, message.findtext('source'))
            if message.get('numerus') == 'yes':
                line += ' (numerus: one form per plural form)'
            if any(forms):
                line += '\n    guess: %r' % (forms if len(forms) > 1 else forms[0])
                if message.findtext('oldsource'):
                    line += ', from the earlier text %r' % message.findtext('oldsource')
            print(line)
print('%d text(s) to translate' % left)
sys.exit(1 if left else 0)
PY
