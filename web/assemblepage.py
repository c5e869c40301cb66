"""Makes the one self-contained page from its template and the pieces it inlines."""

import argparse
import base64
import hashlib
import pathlib
import re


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


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for piece in ('template', 'glue', 'page', 'font', 'font-notice', 'font-licence', 'icon', 'output'):
        parser.add_argument('--' + piece, required=True)
    arguments = parser.parse_args()

    pieces = {
        '@GLUE@': inside_script(text(arguments.glue), arguments.glue),
        '@PAGE@': inside_script(shipped_script(text(arguments.page)), arguments.page),
        '@FONT@': base64_of(arguments.font),
        '@FONT_NOTICE@': inside_comment(text(arguments.font_notice).rstrip(), arguments.font_notice),
        '@FONT_LICENCE@': inside_comment(text(arguments.font_licence).rstrip(), arguments.font_licence),
        '@ICON@': base64_of(arguments.icon),
    }
    template = shipped_template(text(arguments.template))
    for placeholder in [*pieces, '@POLICY@']:
        if template.count(placeholder) != 1:
            raise SystemExit(f'the template must hold {placeholder} once')
    # In one pass, so that no piece is searched for the placeholders of the others.
    page = re.sub('|'.join(map(re.escape, pieces)), lambda match: pieces[match.group(0)], template)
    page = page.replace('@POLICY@', policy(page), 1)
    pathlib.Path(arguments.output).write_text(page, encoding='utf-8')


if __name__ == '__main__':
    main()
