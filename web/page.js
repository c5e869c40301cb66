// The page as the figure's window: it hands its canvases and check boxes to the program and
// raises the window's events, Load, Resize, Activate, the mouse's and the boxes' Click.
'use strict';

(function () {
  const fontFamily = '"Pythagoras Gothic"';
  const root = document.documentElement;
  const client = document.getElementById('client');
  const figure = document.getElementById('transient');
  const boxes = ['Check1', 'Check2', 'Check3'].map((id) => document.querySelector('#' + id + ' input'));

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
        fontFamily: fontFamily,
      }),
    ]);

    const clientArea = () => [client.clientWidth, client.clientHeight, window.devicePixelRatio || 1];
    program._form1Load(window.devicePixelRatio || 1);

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
    });
    try {
      observer.observe(client, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(client);
    }
    window.addEventListener('focus', () => program._form1Activate());

    for (const box of boxes)
      box.addEventListener('change', () => program._form1Click());

    // Every button is a button of the figure: a pointer's first press and last release come as
    // pointerdown and pointerup, the others as moves that change its buttons.
    const buttonsHeld = new Map();
    figure.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      figure.setPointerCapture(event.pointerId);
      buttonsHeld.set(event.pointerId, event.buttons);
      program._form1MouseDown(event.clientX, event.clientY);
    });
    figure.addEventListener('pointermove', (event) => {
      if (event.button >= 0 && buttonsHeld.has(event.pointerId)) {
        const before = buttonsHeld.get(event.pointerId);
        buttonsHeld.set(event.pointerId, event.buttons);
        if (event.buttons & ~before)
          program._form1MouseDown(event.clientX, event.clientY);
        else
          program._form1MouseUp();
        return;
      }
      // A browser merges the moves of a frame into one event; the figure follows each of them.
      const moves = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
      for (const move of moves.length > 0 ? moves : [event])
        program._form1MouseMove(move.clientX, move.clientY);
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
