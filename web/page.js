// The page as the figure's window: it hands its canvases and check boxes to the program and
// raises the window's events, Load, Resize, Activate, the mouse's and the boxes' Click; after
// each that may change the figure, it asks for the figure in words for screen readers.
'use strict';

(function () {
  const fontFamily = '"Pythagoras Gothic"';
  const root = document.documentElement;
  const form = document.getElementById('form');
  // The window's designed client area, in CSS pixels at a zoom of 100%, and the size of its
  // smallest text, as the page was built from the window's design.
  const designedWidth = Number(form.dataset.clientWidth);
  const designedHeight = Number(form.dataset.clientHeight);
  const smallestText = Number(form.dataset.smallestText);
  const client = document.getElementById('client');
  const persistent = document.getElementById('persistent');
  const figure = document.getElementById('transient');
  const boxes = ['Check1', 'Check2', 'Check3'].map((id) => document.querySelector('#' + id + ' input'));

  // The message that says the figure cannot be shown stands in the page until the program has
  // started: a browser that runs no script, or blocks this one, leaves it there.
  function cannotStart(words) {
    const message = document.getElementById('startMessage');
    if (words)
      message.textContent = words;
    root.classList.add('failed');
  }

  // Where a screen reader finds the figure in words, in the order in which the program numbers
  // its texts: the figure's name, its description (a live region, read out when it changes),
  // the list's items as the page was built with them, one for each part of the figure, and
  // what each box says of its square, Check1 to Check3, in the desktop's words, each in an
  // element hidden from all but the box it describes.
  const wordPlaces = [
    { element: client, attribute: 'aria-label' },
    ...[document.getElementById('figureDescription'), ...document.querySelectorAll('#figureParts > li'),
      ...boxes.map((box) => document.getElementById(box.getAttribute('aria-describedby')))]
      .map((element) => ({ element })),
  ];
  // The words are made and written once the figure has stayed as it is for a quarter of a
  // second: a drag moves a vertex many times a second, and a screen reader would read out
  // every step of it in turn, while the page laid its words out anew at each one. The desktop
  // tells at most every 100 ms, of the first change and the last, since it posts an event for
  // each part that changed and a screen reader says that part alone; the page is heard through
  // its live region, which is read out whole each time it is written, so it writes once the
  // figure rests. Making the words only then also keeps their cost out of the drag.
  const wordsDelay = 250;
  function figureText(index, text) {
    const { element, attribute } = wordPlaces[index];
    // The program sends a text when it changed from the one it sent before, which the page
    // may already hold from its start; a live region written anew is read out anew.
    if (text === (attribute ? element.getAttribute(attribute) : element.textContent))
      return;
    if (attribute)
      element.setAttribute(attribute, text);
    else
      element.textContent = text;
  }

  /// The window's client area in the viewport: the largest area no wider than the designed
  /// shape allows for the viewport's height, centred, as a window opens at its designed shape
  /// and shows more grid when made taller. Narrower than designed, the whole window is drawn
  /// smaller, as at a lower scale factor on the desktop, so that no control is cut off. The
  /// program is given the client area in its own pixels (`scale` CSS pixels each) and the
  /// device pixels that each of them covers.
  function clientGeometry() {
    // The viewport as the window knows it, not as the document's layout measures it: the page
    // shows no scrollbars, so the two agree, and this one is read without laying the page out,
    // which it is asked for before every pointer event.
    const viewportWidth = window.innerWidth;
    const viewportHeight = window.innerHeight;
    const devicePixelRatio = window.devicePixelRatio || 1;
    const width = Math.min(viewportWidth, Math.floor(viewportHeight * designedWidth / designedHeight));
    const scale = width > 0 && width < designedWidth ? width / designedWidth : 1;
    return {
      // On a whole device pixel, so that no canvas pixel falls between two of the screen's.
      left: Math.round((viewportWidth - width) / 2 * devicePixelRatio) / devicePixelRatio,
      width: Math.round(width / scale),
      height: Math.round(viewportHeight / scale),
      scale,
      devicePixelRatio,
    };
  }
  const sameGeometry = (a, b) => a.left === b.left && a.width === b.width && a.height === b.height &&
    a.scale === b.scale && a.devicePixelRatio === b.devicePixelRatio;

  /// Lays the client area out as the program was last given it: each canvas pixel on one
  /// device pixel, since the browser would otherwise resample the figure and soften its lines.
  /// A length of CSS pixels is held to a fraction of a pixel (1/64 in Blink, 1/60 in Gecko):
  /// a size a little above the device pixels' CSS length comes out as exactly those pixels,
  /// where one a little below is shown a sliver smaller, and resampled.
  function placeClientArea(geometry, canvasRatio) {
    const cssLength = (canvasPixels) => canvasPixels * geometry.scale / canvasRatio + 1 / 512 + 'px';
    const width = cssLength(persistent.width);
    const height = cssLength(persistent.height);
    for (const canvas of [persistent, figure]) {
      canvas.style.width = width;
      canvas.style.height = height;
    }
    form.style.left = geometry.left + 'px';
    form.style.width = width;
    form.style.height = height;
    form.style.setProperty('--unit', geometry.scale + 'px');
    keepDesignedTextSize(geometry);
    form.style.setProperty('--client-width', String(geometry.width));
    form.style.setProperty('--client-height', String(geometry.height));
  }

  /// The designed texts keep their size, as they do in the window on the desktop: under a
  /// browser's minimum font size (a low-vision setting), the controls are laid out as many
  /// times larger as their smallest text needs to stay above it, and drawn back to size.
  function keepDesignedTextSize(geometry) {
    // The height of a line of one-pixel text: Gecko applies the minimum as it draws, and
    // reports the size as set.
    const minimum = document.getElementById('fontProbe').getBoundingClientRect().height;
    const smallest = smallestText * geometry.scale;
    const enlargement = minimum > smallest ? Math.ceil(minimum / smallest) : 1;
    const controls = document.getElementById('controls');
    controls.style.setProperty('--control-unit', geometry.scale * enlargement + 'px');
    controls.style.transform = enlargement > 1 ? 'scale(' + 1 / enlargement + ')' : '';
    controls.classList.toggle('scaled', geometry.scale * enlargement !== 1);
  }

  // A printed page gets the figure at a resolution of its own, about 2,400 device pixels
  // across whatever the window's size, in whole device pixels for each of the program's, so
  // that the dots of the grid print as dots.
  const printWidth = 2400;
  const printRatio = (geometry) => Math.max(2, Math.ceil(printWidth / geometry.width));

  async function start() {
    if (typeof WebAssembly !== 'object')
      throw new Error('WebAssembly');
    // The area texts are drawn on a canvas, which does not wait for a face still loading;
    // the face and the program load side by side.
    const [, program] = await Promise.all([
      document.fonts.load('16px ' + fontFamily, '0123456789'),
      createPythagoras({
        layers: [persistent.getContext('2d', { alpha: false }), figure.getContext('2d')],
        checkBoxes: boxes,
        figureText: figureText,
        fontFamily: fontFamily,
      }),
    ]);

    let wordsTimer = 0;
    // After any event that may have changed the figure.
    function describeSoon() {
      clearTimeout(wordsTimer);
      wordsTimer = setTimeout(() => program._form1Describe(), wordsDelay);
    }

    program._form1Load(window.devicePixelRatio || 1);
    describeSoon();

    // The client area as the program was last told of it by a Resize. A zoom changes the CSS
    // pixels and the device pixel ratio together, a move to another screen the ratio alone,
    // and an embedding page the frame's size: each is a Resize. Input is checked against it
    // before it is handled, since a window's resize always comes before its next input, while
    // the browser may deliver a press between a change of size and the events that tell it.
    let shown = null;
    let started = false;
    let toldOfLowerResolution = false;
    let printing = false;
    function followClientArea() {
      if (printing)
        return;
      const geometry = clientGeometry();
      if (shown && sameGeometry(geometry, shown))
        return;
      shown = geometry;
      const asked = geometry.devicePixelRatio * geometry.scale;
      const canvasRatio = program._form1Resize(geometry.width, geometry.height, asked);
      if (canvasRatio < asked && !toldOfLowerResolution) {
        toldOfLowerResolution = true;
        console.info('pythagoras: the figure is drawn at ' + canvasRatio.toFixed(3) + ' canvas pixels to each of ' +
          asked.toFixed(3) + ' device pixels: at full resolution its canvases would pass the browser\'s limits');
      }
      placeClientArea(geometry, canvasRatio);
      if (!started) {
        started = true;
        program._form1Activate();
        // Check1 has the focus in the page; a page embedded in another one does not take it
        // from the host, nor scroll the host to itself.
        if (window.top === window.self)
          boxes[0].focus({ preventScroll: true });
        root.setAttribute('data-ready', '');
      }
      describeSoon();
    }
    window.addEventListener('resize', followClientArea);
    // A media query for the ratio in force matches until the ratio changes; then it is asked
    // again for the new one.
    let ratioQuery = null;
    function watchRatio() {
      ratioQuery?.removeEventListener('change', onRatioChange);
      const ratio = window.devicePixelRatio || 1;
      ratioQuery = window.matchMedia('(resolution: ' + ratio + 'dppx)');
      // WebKit before Safari 16 knows the ratio only by its own name.
      if (ratioQuery.media === 'not all')
        ratioQuery = window.matchMedia('(-webkit-device-pixel-ratio: ' + ratio + ')');
      ratioQuery.addEventListener('change', onRatioChange);
    }
    function onRatioChange() {
      watchRatio();
      followClientArea();
    }
    watchRatio();
    followClientArea();

    // The two layers go to paper as one picture of their pixels: Blink prints a canvas by the
    // drawing calls it still holds, which after thousands of grid dots are only the last few.
    let printed = null;
    window.addEventListener('beforeprint', () => {
      followClientArea();
      printing = true;
      program._form1Resize(shown.width, shown.height, printRatio(shown));
      printed = document.createElement('canvas');
      printed.id = 'printed';
      printed.width = persistent.width;
      printed.height = persistent.height;
      const context = printed.getContext('2d');
      context.drawImage(persistent, 0, 0);
      context.drawImage(figure, 0, 0);
      client.appendChild(printed);
    });
    window.addEventListener('afterprint', () => {
      printed?.remove();
      printed = null;
      printing = false;
      shown = null;
      followClientArea();
    });

    // A browser may take a canvas's pixels away (a lost context, under memory pressure or
    // after a canvas past its limits) and give it back blank: it is drawn again whole, as an
    // exposed window is.
    for (const canvas of [persistent, figure])
      canvas.addEventListener('contextrestored', () => program._form1Activate());

    window.addEventListener('focus', () => {
      followClientArea();
      program._form1Activate();
      describeSoon();
    });

    for (const box of boxes) {
      box.addEventListener('change', () => {
        followClientArea();
        program._form1Click();
        describeSoon();
      });
    }

    // The program's pixels from the client area's top-left corner.
    const atX = (event) => (event.clientX - shown.left) / shown.scale;
    const atY = (event) => event.clientY / shown.scale;

    // The figure knows one pointer, as a window knows one mouse: the pointer that pressed last
    // drives it. Another pointer's press is a second press, which ends a drag; its moves and
    // its release do nothing. Every button is a button of the figure: a pointer's first press
    // and last release come as pointerdown and pointerup, the others as moves that change its
    // buttons.
    let activePointer = null;
    const buttonsHeld = new Map();
    figure.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      followClientArea();
      figure.setPointerCapture(event.pointerId);
      buttonsHeld.set(event.pointerId, event.buttons);
      activePointer = event.pointerId;
      program._form1MouseDown(atX(event), atY(event));
      describeSoon();
    });
    figure.addEventListener('pointermove', (event) => {
      if (!buttonsHeld.has(event.pointerId) ? activePointer !== null : event.pointerId !== activePointer)
        return;
      followClientArea();
      if (event.button >= 0 && buttonsHeld.has(event.pointerId)) {
        const before = buttonsHeld.get(event.pointerId);
        buttonsHeld.set(event.pointerId, event.buttons);
        if (event.buttons & ~before) {
          program._form1MouseDown(atX(event), atY(event));
          describeSoon();
        } else {
          program._form1MouseUp();
        }
        return;
      }
      // A browser merges the moves of a frame into one event; the figure follows each of them.
      const moves = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
      let moved = false;
      for (const move of moves.length > 0 ? moves : [event])
        moved = program._form1MouseMove(atX(move), atY(move)) || moved;
      // Only moves that moved the vertex change the words; the boxes, which the words also
      // follow, tell of a change of their own.
      if (moved)
        describeSoon();
    });
    const release = (event) => {
      // Blink goes back or forward as the back or forward button of a five-button mouse is
      // released, and would lose the figure, unless the release is refused.
      event.preventDefault();
      if (!buttonsHeld.delete(event.pointerId) || event.pointerId !== activePointer)
        return;
      activePointer = null;
      followClientArea();
      program._form1MouseUp();
    };
    figure.addEventListener('pointerup', release);
    figure.addEventListener('pointercancel', release);
    // Over the figure no button does what the browser would do with it.
    for (const type of ['contextmenu', 'auxclick'])
      figure.addEventListener(type, (event) => event.preventDefault());
  }

  start().catch((error) => {
    console.error('pythagoras: the page could not start: ' + error);
    cannotStart(error instanceof Error && error.message === 'WebAssembly'
      ? 'このブラウザーは WebAssembly を使えないため、図を表示できません。新しいブラウザーで開いてください。この画面を先生に見せてください。'
      : '図のプログラムを始められなかったため、図を表示できません（' + error + '）。この画面を先生に見せてください。');
  });
})();
