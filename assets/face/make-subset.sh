#!/bin/bash
# Makes assets/face/pythagorasgothic.woff2, the subset of IPA P Gothic that the page and the
# Windows program embed: only the characters they show, renamed as the IPA Font License
# asks of a derived program; and assets/face/pythagorasgothic-desktop.woff2, the Linux
# program's, the same with the letters of English. The outputs are committed, so that
# building the page and the programs needs no font tools.
#
# Usage: bash assets/face/make-subset.sh           make the subsets anew
#        bash assets/face/make-subset.sh --check   fail if a character the program shows is
#                                                  not in the committed subsets
set -euo pipefail
mode=${1:-make}

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
face=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
output=$here/pythagorasgothic.woff2
desktop_output=$here/pythagorasgothic-desktop.woff2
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

# The Linux program's face also maps the letters of English, by fontconfig's orthography of
# which it lists the face as writing Latin: Qt then shares one font engine between the
# scripts of a text, where each of the Japanese texts' scripts (Han, Hiragana, Katakana and
# the rest) took an engine of its own, each matched by fontconfig anew. The letters that the
# program does not show have no outline: with outlines, FreeType's light hinting would find
# the heights of Latin capitals in them and align the areas' digits to those, a pixel off
# their drawing without the letters. The page's face goes without them: it is at its limit.
english=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÀÇÈÉÊËÏÑÔÖàçèéêëïñôö
{ cat "$work/text"; printf '%s' "$english"; } >"$work/desktop-text"

if [[ $mode == --check ]]; then
    "$python" - "$work/text" "$output" "$desktop_output" <<'PY'
import sys
from fontTools.ttLib import TTFont

text, *faces = sys.argv[1:]
wanted = set(open(text, encoding='utf-8').read())
for face in faces:
    font = TTFont(face)
    cmap = font.getBestCmap()
    missing = sorted(c for c in wanted
                     if ord(c) not in cmap or (c != ' ' and font['glyf'][cmap[ord(c)]].numberOfContours == 0))
    if missing:
        sys.exit('make-subset.sh: ' + face + ' lacks ' + ''.join(missing) + '; run bash assets/face/make-subset.sh')
PY
    echo "the faces hold every character the program shows"
    exit 0
fi

# The page sets text horizontally only: the vertical forms and metrics would be dead weight.
# The face's gasp asks for bilevel rendering from 9 to 16 pixels, which only the hinting
# that goes here made legible; without it, renderers smooth at every size.
for kind in page desktop; do
    text_file=$work/text target=$output outlineless=
    [[ $kind == desktop ]] && text_file=$work/desktop-text target=$desktop_output outlineless=$english
    "$pyftsubset" "$face" --text-file="$text_file" --no-hinting \
        --layout-features-=vert,vrt2 --drop-tables+=vhea,vmtx,gasp \
        --output-file="$work/$kind.ttf"
    "$python" - "$work/$kind.ttf" "$target" "$work/text" "$outlineless" <<'PY'
import sys
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph

subset, output, text, outlineless = sys.argv[1:]
# The face's own head.created and head.modified stay, so the same face gives the same bytes.
font = TTFont(subset, recalcTimestamp=False)
shown = set(open(text, encoding='utf-8').read())
cmap = font.getBestCmap()
for character in set(outlineless) - shown:
    font['glyf'][cmap[ord(character)]] = Glyph()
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
    echo "wrote $target ($(stat -c %s "$target") bytes)"
done
