#!/bin/bash
# Makes assets/face/pythagorasgothic.woff2, the subset of IPA P Gothic that the page and the
# desktop program embed: only the characters they show, renamed as the IPA Font License
# asks of a derived program. The output is committed, so that building the page and the
# program needs no font tools.
#
# Usage: bash assets/face/make-subset.sh           make the subset anew
#        bash assets/face/make-subset.sh --check   fail if a character the program shows is
#                                                  not in the committed subset
set -euo pipefail
mode=${1:-make}

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
face=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
output=$here/pythagorasgothic.woff2
# Debian's, not whatever python3 comes first on PATH: the modules are Debian packages.
python=/usr/bin/python3
pyftsubset=/usr/bin/pyftsubset

missing=()
if [[ $mode != --check ]]; then
    [[ -f $face ]] || missing+=(fonts-ipafont-gothic)
    [[ -x $pyftsubset ]] || missing+=(fonttools)
fi
"$python" -c 'import fontTools' 2>/dev/null || missing+=(python3-fonttools)
"$python" -c 'import brotli' 2>/dev/null || missing+=(python3-brotli)
if ((${#missing[@]})); then
    echo "make-subset.sh: missing Debian packages: ${missing[*]}" >&2
    echo "install them with: apt-get install ${missing[*]}" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
pages=("$root"/web/*.html.in)

# The window's texts are the string literals of the core's design of it: the title and the
# instruction (ui/formdesign.h), and the boxes' captions, each its square's colour word
# (geometry/triangle.h) and what follows it (ui/formdesign.cpp). The page's own, the message
# that it cannot start, are the text of its templates and the script's own messages
# (web/page.js) that say why. The words for screen readers are
# never drawn, and names of faces (the page's font declarations) never shown, so they take
# no glyphs. The area texts need the digits, '.', '-' and the space between them.
"$python" - "$root/ui/formdesign.h" "$root/geometry/triangle.h" "$root/ui/formdesign.cpp" "$root/web/page.js" "${pages[@]}" \
    >"$work/text" <<'PY'
import re
import sys

def cpp_literals(source):
    token = re.compile(r'//[^\n]*|/\*.*?\*/|\'(?:\\.|[^\'\\])*\'|"((?:\\.|[^"\\])*)"', re.S)
    return ''.join(m.group(1) or '' for m in token.finditer(source))

def script_literals(source):
    token = re.compile(r'//[^\n]*|/\*.*?\*/|\'((?:\\.|[^\'\\])*)\'|"((?:\\.|[^"\\])*)"', re.S)
    return ''.join((m.group(1) or '') + (m.group(2) or '') for m in token.finditer(source))

def page_text(source):
    source = re.sub(r'<!--.*?-->', '', source, flags=re.S)
    return re.sub(r'\bfont(?:-family)?\s*:[^;}]*', '', source)

text = ''
for path in sys.argv[1:]:
    with open(path, encoding='utf-8') as f:
        source = f.read()
        text += (page_text(source) if path.endswith('.html.in')
                 else script_literals(source) if path.endswith('.js') else cpp_literals(source))
wanted = {c for c in text if ord(c) > 0x7f} | set('0123456789.- ')
print(''.join(sorted(wanted)), end='')
PY

if [[ $mode == --check ]]; then
    "$python" - "$work/text" "$output" <<'PY'
import sys
from fontTools.ttLib import TTFont

text, face = sys.argv[1:]
wanted = set(open(text, encoding='utf-8').read())
missing = sorted(c for c in wanted if ord(c) not in TTFont(face).getBestCmap())
if missing:
    sys.exit('make-subset.sh: the face lacks ' + ''.join(missing) + '; run bash assets/face/make-subset.sh')
PY
    echo "the face holds every character the program shows"
    exit 0
fi

# The page sets text horizontally only: the vertical forms and metrics would be dead weight.
# The face's gasp asks for bilevel rendering from 9 to 16 pixels, which only the hinting
# that goes here made legible; without it, renderers smooth at every size.
"$pyftsubset" "$face" --text-file="$work/text" --no-hinting \
    --layout-features-=vert,vrt2 --drop-tables+=vhea,vmtx,gasp \
    --output-file="$work/subset.ttf"

"$python" - "$work/subset.ttf" "$output" <<'PY'
import sys
from fontTools.ttLib import TTFont

subset, output = sys.argv[1:]
# The face's own head.created and head.modified stay, so the same face gives the same bytes.
font = TTFont(subset, recalcTimestamp=False)
name = font['name']
copyright = name.getName(0, 3, 1, 0x409).toUnicode()
version = name.getName(5, 3, 1, 0x409).toUnicode()

# Every record that names the face goes; the licence forbids the original's name on a
# derived program. The copyright notice is the licensor's and stays as it was.
name.names = []
records = {
    0: copyright,
    1: 'Pythagoras Gothic',
    2: 'Regular',
    3: 'PythagorasGothic ' + version,
    4: 'Pythagoras Gothic',
    5: version,
    6: 'PythagorasGothic',
    13: 'A derived program of IPA P Gothic ' + version + ', subset and renamed, under the '
        'IPA Font License Agreement v1.0. The original: https://moji.or.jp/ipafont/',
}
for nameID, text in records.items():
    name.setName(text, nameID, 3, 1, 0x409)
# The vendor is the one who made this file, not the licensor.
font['OS/2'].achVendID = 'NONE'

font.flavor = 'woff2'
font.save(output)
PY
echo "wrote $output ($(stat -c %s "$output") bytes)"
