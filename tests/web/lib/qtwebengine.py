"""Qt WebEngine 5.15 (Chromium 87) holding the page at 847 x 630: waits for the first figure,
saves what the window shows, drags with real mouse events through Qt and saves it again,
then clicks Check1 and saves it once more.

    python3 qtwebengine.py PAGE OUTPUT_FOLDER PRESS VIA TO

PRESS, VIA and TO are CSS points "x,y". Writes start.png, dragged.png, ticked.png and
facts.json (the console's messages, the device pixel ratio, the controls' rectangles, the
figure's name, the engine's user agent).
"""

import json
import pathlib
import sys
import time

from PyQt5.QtCore import QEvent, QPoint, QPointF, Qt, QTimer, QUrl
from PyQt5.QtGui import QMouseEvent
from PyQt5.QtWidgets import QApplication
from PyQt5.QtWebEngineWidgets import QWebEnginePage, QWebEngineView

WIDTH, HEIGHT = 847, 630
# Longest wait for the page to start, and for one step after it.
READY_TIMEOUT_MS = 20_000
BOX_CENTRE = """(() => {
  const r = document.querySelector('#Check1 input').getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
})()"""
FACTS = """[devicePixelRatio, document.getElementById('client').getAttribute('aria-label'),
  ['Label1', 'Label2', 'Check1', 'Check2', 'Check3'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  }), navigator.userAgent]"""


class Page(QWebEnginePage):
    def __init__(self, parent):
        super().__init__(parent)
        self.messages = []

    def javaScriptConsoleMessage(self, level, message, line, source):
        self.messages.append({'level': int(level), 'text': message})


def point(text):
    x, y = (float(v) for v in text.split(','))
    return QPoint(round(x), round(y))


def main(page_file, output, press, via, to):
    output = pathlib.Path(output)
    app = QApplication([sys.argv[0]])
    view = QWebEngineView()
    page = Page(view)
    view.setPage(page)
    view.resize(WIDTH, HEIGHT)
    view.show()
    failure = []

    def fail(message):
        failure.append(message)
        app.exit(1)

    def evaluate(script, then):
        page.runJavaScript(script, then)

    def after_frames(then):
        # Two animation frames, then a little for the compositor to hand the frame to Qt.
        evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); 0',
                 lambda _: QTimer.singleShot(200, then))

    def grab_when_changed(name, before, then):
        # On a loaded machine the compositor may hand Qt the frame of a change later than two
        # animation frames and a little: the view is saved once it differs from what it showed
        # before and has stayed the same for 200 ms, or as it stands after the longest wait.
        began = time.monotonic()
        last = None

        def poll():
            nonlocal last
            picture = view.grab().toImage()
            settled = picture != before and picture == last
            if settled or (time.monotonic() - began) * 1000 > READY_TIMEOUT_MS:
                picture.save(str(output / name))
                then(picture)
                return
            last = picture
            QTimer.singleShot(200, poll)

        poll()

    def mouse(kind, where, button, buttons):
        target = view.focusProxy()
        app.sendEvent(target, QMouseEvent(kind, QPointF(where), button, buttons, Qt.NoModifier))

    def drag():
        start = view.grab().toImage()
        start.save(str(output / 'start.png'))
        mouse(QEvent.MouseMove, press, Qt.NoButton, Qt.NoButton)
        mouse(QEvent.MouseButtonPress, press, Qt.LeftButton, Qt.LeftButton)
        QTimer.singleShot(100, lambda: (mouse(QEvent.MouseMove, via, Qt.NoButton, Qt.LeftButton),
                                        QTimer.singleShot(100, lambda: release(start))))

    def release(start):
        mouse(QEvent.MouseMove, to, Qt.NoButton, Qt.LeftButton)
        mouse(QEvent.MouseButtonRelease, to, Qt.LeftButton, Qt.NoButton)
        after_frames(lambda: grab_when_changed('dragged.png', start, tick))

    def tick(dragged):
        evaluate(BOX_CENTRE, lambda centre: click(centre, dragged))

    def click(centre, dragged):
        where = QPoint(round(centre[0]), round(centre[1]))
        mouse(QEvent.MouseMove, where, Qt.NoButton, Qt.NoButton)
        mouse(QEvent.MouseButtonPress, where, Qt.LeftButton, Qt.LeftButton)
        mouse(QEvent.MouseButtonRelease, where, Qt.LeftButton, Qt.NoButton)
        after_frames(lambda: grab_when_changed('ticked.png', dragged, finish))

    def finish(_ticked):
        evaluate(FACTS, write_facts)

    def write_facts(facts):
        ratio, name, controls, agent = facts
        (output / 'facts.json').write_text(json.dumps({
            'devicePixelRatio': ratio, 'figureName': name, 'controls': controls,
            'userAgent': agent, 'console': page.messages}))
        app.exit(0)

    # Only the start is timed here; each step after it waits for what it needs.
    start_timer = QTimer()
    start_timer.setSingleShot(True)
    start_timer.timeout.connect(lambda: fail(
        'no data-ready in %d ms; console: %s' % (READY_TIMEOUT_MS, json.dumps(page.messages, ensure_ascii=False))))

    def page_started():
        start_timer.stop()
        after_frames(drag)

    def poll_ready():
        evaluate("document.documentElement.hasAttribute('data-ready')",
                 lambda ready: page_started() if ready else QTimer.singleShot(50, poll_ready))

    page.loadFinished.connect(lambda ok: poll_ready() if ok else fail('the page did not load'))
    start_timer.start(READY_TIMEOUT_MS)
    view.load(QUrl.fromLocalFile(str(pathlib.Path(page_file).resolve())))
    code = app.exec_()
    if failure:
        sys.exit('qtwebengine.py: ' + failure[0])
    sys.exit(code)


if __name__ == '__main__':
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], *(point(a) for a in sys.argv[3:]))
