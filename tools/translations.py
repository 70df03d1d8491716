#!/usr/bin/env python3
"""Lists and fills the entries of the program's translations (.ts) still to translate.

  tools/translations.py list [TS ...] > todo.tsv
      one line per entry left: context<TAB>source<TAB>lupdate's guess (often empty),
      after a "#" line naming its file (and, for a numerus entry, its forms)
  tools/translations.py fill todo.tsv [TS ...]
      with the third column of each line written as the translation, fills those
      entries and marks them finished; "#" lines and blank lines are skipped

In the columns a line break is written \\n and a tab \\t; a numerus entry takes
its forms separated by " || " (German: singular || plural). Without TS
arguments every .ts in GUIApplication/Resources/Language is used. lupdate
(tools/update_translations.sh) puts the file back in its own layout.
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT = sorted(glob.glob(os.path.join(HERE, '..', 'GUIApplication', 'Resources', 'Language', '*.ts')))


def escape(text):
    return (text or '').replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == '\\' and i + 1 < len(text):
            out.append({'n': '\n', 't': '\t', '\\': '\\'}.get(text[i + 1], '\\' + text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def entries(tree):
    for context in tree.getroot().iter('context'):
        for message in context.iter('message'):
            tr = message.find('translation')
            if tr.get('type') in ('vanished', 'obsolete'):
                continue
            yield context.findtext('name'), message, tr


def forms(message, tr):
    if message.get('numerus') == 'yes':
        return [f.text or '' for f in tr.iter('numerusform')]
    return [tr.text or '']


def left(message, tr):
    return tr.get('type') == 'unfinished' or not all(f.strip() for f in forms(message, tr))


def list_left(files):
    count = 0
    for path in files:
        for context, message, tr in entries(ET.parse(path)):
            if not left(message, tr):
                continue
            count += 1
            guess = ' || '.join(forms(message, tr)) if any(forms(message, tr)) else ''
            note = '# ' + os.path.relpath(path)
            if message.get('numerus') == 'yes':
                note += ', numerus: %d forms separated by " || "' % len(forms(message, tr))
            print(note)
            print('\t'.join([context, escape(message.findtext('source')), escape(guess)]))
    print('%d text(s) to translate' % count, file=sys.stderr)
    return 1 if count else 0


def fill(tsv, files):
    wanted = {}
    with open(tsv, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            cols = line.split('\t')
            if len(cols) != 3 or not cols[2].strip():
                sys.exit('%s:%d: want context<TAB>source<TAB>translation' % (tsv, number))
            wanted[(cols[0], unescape(cols[1]))] = unescape(cols[2])
    used = set()
    for path in files:
        tree = ET.parse(path)
        changed = False
        for context, message, tr in entries(tree):
            key = (context, message.findtext('source'))
            if key not in wanted:
                continue
            used.add(key)
            if message.get('numerus') == 'yes':
                parts = wanted[key].split(' || ')
                numerus = list(tr.iter('numerusform'))
                if len(parts) != len(numerus):
                    sys.exit('%s: %r needs %d forms, got %d' % (path, key[1], len(numerus), len(parts)))
                for element, text in zip(numerus, parts):
                    element.text = text
            else:
                tr.text = wanted[key]
            tr.attrib.pop('type', None)
            changed = True
        if changed:
            tree.write(path, encoding='utf-8', xml_declaration=True)
    for key in wanted.keys() - used:
        print('not in any translation: %s: %r' % key, file=sys.stderr)
    return 1 if wanted.keys() - used else 0


def main(argv):
    if len(argv) >= 2 and argv[1] == 'list':
        return list_left(argv[2:] or DEFAULT)
    if len(argv) >= 3 and argv[1] == 'fill':
        return fill(argv[2], argv[3:] or DEFAULT)
    sys.exit(__doc__)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
