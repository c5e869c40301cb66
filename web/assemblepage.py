"""Makes the one self-contained page from its template and the pieces it inlines."""

import argparse
import base64
import hashlib
import html
import json
import pathlib
import re
import subprocess


def text(path):
    return pathlib.Path(path).read_text(encoding='utf-8')


def base64_of(path):
    return base64.b64encode(pathlib.Path(path).read_bytes()).decode('ascii')


def inside_script(source, name):
    # An inline script ends at the first "</script" whatever the JavaScript around it means.
    if '</script' in source.lower():
        raise SystemExit(f'{name} holds "</script", which would end its inline script')
    return source


def shipped_script(source):
    # The page goes to pupils' devices, often over slow school networks: the script's comments
    # and indentation stay in the source. Only whole lines of comment go, which no string spans.
    lines = (line.strip() for line in source.splitlines())
    return '\n'.join(line for line in lines if line and not line.startswith('//')) + '\n'


def shipped_template(source):
    # The same for the styles' comments, which hold no quotes.
    return re.sub(r'/\*.*?\*/\n?', '', source, flags=re.S)


def policy(page):
    """The page's own Content-Security-Policy: its inline scripts and styles by their hashes,
    its face and icon from data: URLs, nothing from anywhere else, so that a script a host or an
    attacker slips into it is refused. Its WebAssembly compiles under 'unsafe-eval' in every
    engine; 'wasm-unsafe-eval', which allows no more than that, is unknown to engines before
    Chrome 97, Firefox 102 and Safari 16, which refuse the WebAssembly without 'unsafe-eval'
    and warn of a source they do not know. The page evaluates no text as code."""
    def hashes(tag):
        return ' '.join("'sha256-" + base64.b64encode(hashlib.sha256(body.encode('utf-8')).digest()).decode('ascii') + "'"
                        for body in re.findall(f'<{tag}>(.*?)</{tag}>', page, flags=re.S))
    rules = [
        "default-src 'none'",
        f"script-src {hashes('script')} 'unsafe-eval'",
        f"style-src {hashes('style')}",
        'font-src data:',
        'img-src data:',
    ]
    return f'<meta http-equiv="Content-Security-Policy" content="{"; ".join(rules)}">'


def inside_comment(source, name):
    if '-->' in source or '--!>' in source:
        raise SystemExit(f'{name} holds the end of an HTML comment')
    return source


def whole_number(value, what):
    # What goes into the styles is a number and nothing else.
    if type(value) is not int:
        raise SystemExit(f'the design gives {what} as {value!r}, not a whole number')
    return value


def control_length(pixels, what):
    return f'calc({whole_number(pixels, what)} * var(--control-unit))'


def css_colour(rgb, what):
    if len(rgb) != 3 or not all(0 <= whole_number(v, what) <= 255 for v in rgb):
        raise SystemExit(f'the design gives {what} as {rgb!r}, not three channels of 0 to 255')
    return 'rgb({}, {}, {})'.format(*rgb)


def check_id(name):
    # A box's name is its element's id, and its selector in the styles.
    if not re.fullmatch(r'[A-Za-z][A-Za-z0-9]*', name):
        raise SystemExit(f'the design names a control {name!r}, which is no plain id')


def placed(place, what, height='height'):
    return (f'left: {control_length(place["left"], what)}; top: {control_length(place["top"], what)}; '
            f'width: {control_length(place["width"], what)}; {height}: {control_length(place["height"], what)};')


def font_style(font, what):
    return f'font-size: {control_length(font["pixelSize"], what)}; font-weight: {700 if font["bold"] else 400};'


def description_id(box):
    return box['id'] + 'Description'


def design_pieces(design):
    """The pieces of the template that the window's design gives, as the core holds it: the
    title, the controls with their texts, their places, fonts and tints in the styles, one item
    of the spoken list for each part of the figure that has words, and one element for the
    words of each box. The program writes the words in the order of the list's items."""
    label1, label2, boxes = design['label1'], design['label2'], design['checkBoxes']
    for box in boxes:
        check_id(box['id'])
    styles = [
        f'#controls {{ {font_style(design["windowFont"], "the window font")} }}',
        # Label1's designed height is one line of the designed face: it grows to the line of this one.
        f'#Label1 {{ {placed(label1["place"], "Label1", height="min-height")} {font_style(label1["font"], "Label1")} '
        f'background: {css_colour(label1["background"], "Label1")}; }}',
        f'#Label2 {{ {placed(label2["place"], "Label2")} }}',
        *(f'#{box["id"]} {{ {placed(box["place"], box["id"])} {font_style(design["checkBoxFont"], box["id"])} '
          f'background: {css_colour(box["tint"], box["id"])}; }}' for box in boxes),
    ]
    # Label1 shows the window's title, as it does on the desktop.
    controls = [
        f'<div id="Label1" class="control">{html.escape(design["title"])}</div>',
        f'<div id="Label2" class="control">{html.escape(label2["text"])}</div>',
        *(f'<label id="{box["id"]}" class="control check"><input type="checkbox" aria-describedby="{description_id(box)}">'
          f'{html.escape(box["caption"])}</label>' for box in boxes),
    ]
    figure = design['figure']
    parts = whole_number(figure['vertices'], 'the vertices') + whole_number(figure['squares'], 'the squares')
    client = design['clientSize']
    fonts = [design['windowFont'], label1['font'], design['checkBoxFont']]
    client_design = {
        'data-client-width': whole_number(client['width'], 'the client width'),
        'data-client-height': whole_number(client['height'], 'the client height'),
        'data-smallest-text': min(whole_number(font['pixelSize'], 'a font size') for font in fonts),
    }
    return {
        '@TITLE@': html.escape(design['title']),
        '@CLIENT_DESIGN@': ' '.join(f'{name}="{value}"' for name, value in client_design.items()),
        '@DESIGN_STYLES@': '\n'.join(styles),
        '@CONTROLS@': '\n'.join(controls),
        '@FIGURE_PARTS@': '<li></li>' * parts,
        '@BOX_DESCRIPTIONS@': ''.join(f'<span id="{description_id(box)}" hidden></span>' for box in boxes),
    }


# 150 KB: what a pupil's device loads over a slow school network in about a second.
LARGEST_PAGE = 150 * 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for piece in ('template', 'glue', 'page', 'font', 'font-notice', 'font-licence', 'icon', 'output'):
        parser.add_argument('--' + piece, required=True)
    parser.add_argument('--design', nargs='+', required=True, metavar='COMMAND',
                        help='the program, with what runs it, that prints the window\'s design')
    arguments = parser.parse_args()
    design = json.loads(subprocess.run(arguments.design, stdout=subprocess.PIPE, check=True).stdout.decode('utf-8'))

    pieces = {
        '@GLUE@': inside_script(text(arguments.glue), arguments.glue),
        '@PAGE@': inside_script(shipped_script(text(arguments.page)), arguments.page),
        '@FONT@': base64_of(arguments.font),
        '@FONT_NOTICE@': inside_comment(text(arguments.font_notice).rstrip(), arguments.font_notice),
        '@FONT_LICENCE@': inside_comment(text(arguments.font_licence).rstrip(), arguments.font_licence),
        '@ICON@': base64_of(arguments.icon),
        **design_pieces(design),
    }
    template = shipped_template(text(arguments.template))
    for placeholder in [*pieces, '@POLICY@']:
        if template.count(placeholder) != 1:
            raise SystemExit(f'the template must hold {placeholder} once')
    # In one pass, so that no piece is searched for the placeholders of the others.
    page = re.sub('|'.join(map(re.escape, pieces)), lambda match: pieces[match.group(0)], template)
    page = page.replace('@POLICY@', policy(page), 1)
    size = len(page.encode('utf-8'))
    if size > LARGEST_PAGE:
        raise SystemExit(f'the page would be {size} bytes, past the {LARGEST_PAGE} it may have')
    pathlib.Path(arguments.output).write_text(page, encoding='utf-8')


if __name__ == '__main__':
    main()
