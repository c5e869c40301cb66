// The thin layer between the page's surface and its two canvases: it only carries out what
// the surface decided, in device pixels, on the contexts that the page handed over as
// Module.layers (persistent, then transient), and reads the boxes of Module.checkBoxes. A
// drawing call that the browser refuses with an exception returns 0 instead, for the surface
// to raise as the operation's error: an exception thrown through the WebAssembly would abort
// the program.

var LibraryCanvasLayers = {
  $canvasColours: {},

  $cssColour__deps: ['$canvasColours'],
  $cssColour: function (colour) {
    var css = canvasColours[colour];
    if (css === undefined) {
      css = 'rgb(' + (colour & 255) + ',' + ((colour >> 8) & 255) + ',' + ((colour >> 16) & 255) + ')';
      canvasColours[colour] = css;
    }
    return css;
  },

  // The canvases' size in device pixels; the page lays them out.
  canvasResize: function (width, height, devicePixelRatio) {
    var layers = Module['layers'];
    for (var i = 0; i < layers.length; ++i) {
      var canvas = layers[i].canvas;
      canvas.width = Math.round(width * devicePixelRatio);
      canvas.height = Math.round(height * devicePixelRatio);
    }
  },

  canvasClear__deps: ['$cssColour'],
  canvasClear: function (layer, background) {
    try {
      var context = Module['layers'][layer];
      var canvas = context.canvas;
      if (layer === 0) {
        context.fillStyle = cssColour(background);
        context.fillRect(0, 0, canvas.width, canvas.height);
      } else {
        context.clearRect(0, 0, canvas.width, canvas.height);
      }
      return 1;
    } catch (refused) {
      return 0;
    }
  },

  // Rectangles of whole pixels filled as one path: no edge falls inside a pixel, so nothing
  // is smoothed, and one fill costs less than a call for each.
  canvasFillRects__deps: ['$cssColour'],
  canvasFillRects: function (layer, colour, rects, count) {
    try {
      var context = Module['layers'][layer];
      context.fillStyle = cssColour(colour);
      context.beginPath();
      for (var i = rects >> 2, end = i + 4 * count; i < end; i += 4)
        context.rect(HEAP32[i], HEAP32[i + 1], HEAP32[i + 2], HEAP32[i + 3]);
      context.fill();
      return 1;
    } catch (refused) {
      return 0;
    }
  },

  // A run of dots as a pattern of one dot and two gaps, laid from the run's start: the tile's
  // pixels fall on whole pixels of the canvas, so every dot is exactly the pixels it covers.
  // One fill for a grid line, where a rectangle for each dot took a tenth of a second for the
  // grid of a large canvas. The tiles are kept by context, colour, size and direction.
  $dotPatterns: {},
  canvasFillDotted__deps: ['$cssColour', '$dotPatterns'],
  canvasFillDotted: function (layer, colour, x, y, length, dotSize, horizontal) {
    try {
      var context = Module['layers'][layer];
      var key = layer + ' ' + colour + ' ' + dotSize + ' ' + horizontal;
      var pattern = dotPatterns[key];
      if (pattern === undefined) {
        var tile = document.createElement('canvas');
        tile.width = horizontal ? 3 * dotSize : dotSize;
        tile.height = horizontal ? dotSize : 3 * dotSize;
        var tileContext = tile.getContext('2d');
        tileContext.fillStyle = cssColour(colour);
        tileContext.fillRect(0, 0, dotSize, dotSize);
        pattern = context.createPattern(tile, horizontal ? 'repeat-x' : 'repeat-y');
        dotPatterns[key] = pattern;
      }
      context.save();
      context.imageSmoothingEnabled = false;
      context.translate(x, y);
      context.fillStyle = pattern;
      if (horizontal)
        context.fillRect(0, 0, length, dotSize);
      else
        context.fillRect(0, 0, dotSize, length);
      context.restore();
      return 1;
    } catch (refused) {
      return 0;
    }
  },

  // The text's top-left corner at (x, y): its baseline lies the face's ascent below it. An
  // engine that measures no font box (Firefox before 116) gets the face's own ascent, 87.99%
  // of its size, in whole pixels as the others measure it.
  canvasPrint__deps: ['$cssColour'],
  canvasPrint: function (layer, text, x, y, pixelSize, colour) {
    try {
      var context = Module['layers'][layer];
      var content = UTF8ToString(text);
      context.font = pixelSize + 'px ' + Module['fontFamily'];
      context.textBaseline = 'alphabetic';
      context.fillStyle = cssColour(colour);
      var ascent = context.measureText(content).fontBoundingBoxAscent;
      if (ascent === undefined)
        ascent = Math.round(0.8799 * pixelSize);
      context.fillText(content, x, y + ascent);
      return 1;
    } catch (refused) {
      return 0;
    }
  },

  canvasCheckBoxValue: function (box) {
    var input = Module['checkBoxes'][box];
    if (!input)
      return -1;
    return input.indeterminate ? 2 : input.checked ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, LibraryCanvasLayers);
