// The page as the figure's window: it hands its canvases and check boxes to the program and
// raises the window's events, Load, Resize, Activate, the mouse's and the boxes' Click; after
// each that may change the figure, it asks for the figure in words for screen readers.
'use strict';

(function () {
  const fontFamily = '"Pythagoras Gothic"';
  const root = document.documentElement;
  const client = document.getElementById('client');
  const figure = document.getElementById('transient');
  const boxes = ['Check1', 'Check2', 'Check3'].map((id) => document.querySelector('#' + id + ' input'));

  // Where a screen reader finds the figure in words, in the program's order: the figure's
  // name, its description (a live region, read out when it changes), vertices 1 to 3, and the
  // squares as drawn, blue, green, red.
  const wordPlaces = [
    { element: client, attribute: 'aria-label' },
    ...['figureDescription', 'vertex1', 'vertex2', 'vertex3', 'blueSquare', 'greenSquare', 'redSquare']
      .map((id) => ({ element: document.getElementById(id) })),
  ];
  // The words are written once the figure has stayed as it is for a moment: a drag moves a
  // vertex many times a second, and a screen reader would read out every step of it in turn,
  // while the page laid its words out anew at each one.
  const wordsDelay = 250;
  const words = [];
  let wordsTimer = 0;
  function writeWords() {
    words.forEach((text, i) => {
      const { element, attribute } = wordPlaces[i];
      // Only a text that changed: a live region written anew is read out anew.
      if (text === (attribute ? element.getAttribute(attribute) : element.textContent))
        return;
      if (attribute)
        element.setAttribute(attribute, text);
      else
        element.textContent = text;
    });
  }
  function figureText(index, text) {
    words[index] = text;
    clearTimeout(wordsTimer);
    wordsTimer = setTimeout(writeWords, wordsDelay);
  }

  async function start() {
    // The area texts are drawn on a canvas, which does not wait for a face still loading;
    // the face and the program load side by side.
    const [, program] = await Promise.all([
      document.fonts.load('16px ' + fontFamily, '0123456789'),
      createPythagoras({
        layers: [
          document.getElementById('persistent').getContext('2d', { alpha: false }),
          figure.getContext('2d'),
        ],
        checkBoxes: boxes,
        figureText: figureText,
        fontFamily: fontFamily,
      }),
    ]);

    const clientArea = () => [client.clientWidth, client.clientHeight, window.devicePixelRatio || 1];
    program._form1Load(window.devicePixelRatio || 1);
    program._form1Describe();

    // The observer reports the client area once at once, which is the window's first Resize,
    // then on every change of its size in CSS or in device pixels (a zoom, another screen).
    let shown = false;
    const observer = new ResizeObserver(() => {
      program._form1Resize(...clientArea());
      if (!shown) {
        shown = true;
        program._form1Activate();
        boxes[0].focus();
        root.setAttribute('data-ready', '');
      }
      program._form1Describe();
    });
    try {
      observer.observe(client, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(client);
    }
    window.addEventListener('focus', () => {
      program._form1Activate();
      program._form1Describe();
    });

    for (const box of boxes) {
      box.addEventListener('change', () => {
        program._form1Click();
        program._form1Describe();
      });
    }

    // Every button is a button of the figure: a pointer's first press and last release come as
    // pointerdown and pointerup, the others as moves that change its buttons.
    const buttonsHeld = new Map();
    figure.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      figure.setPointerCapture(event.pointerId);
      buttonsHeld.set(event.pointerId, event.buttons);
      program._form1MouseDown(event.clientX, event.clientY);
      program._form1Describe();
    });
    figure.addEventListener('pointermove', (event) => {
      if (event.button >= 0 && buttonsHeld.has(event.pointerId)) {
        const before = buttonsHeld.get(event.pointerId);
        buttonsHeld.set(event.pointerId, event.buttons);
        if (event.buttons & ~before) {
          program._form1MouseDown(event.clientX, event.clientY);
          program._form1Describe();
        } else {
          program._form1MouseUp();
        }
        return;
      }
      // A browser merges the moves of a frame into one event; the figure follows each of them.
      const moves = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
      for (const move of moves.length > 0 ? moves : [event])
        program._form1MouseMove(move.clientX, move.clientY);
      // Once for the frame's moves: only where the vertex came to rest is read out.
      program._form1Describe();
    });
    const release = (event) => {
      if (!buttonsHeld.delete(event.pointerId))
        return;
      program._form1MouseUp();
    };
    figure.addEventListener('pointerup', release);
    figure.addEventListener('pointercancel', release);
    figure.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  start().catch((error) => console.error('pythagoras: the page could not start: ' + error));
})();
