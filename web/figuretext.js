// The figure in words, from the program to the page's script: each text, numbered as the
// program numbers them, goes to Module.figureText, which puts it in the page.

var LibraryFigureText = {
  figureText: function (text, utf8) {
    Module['figureText'](text, UTF8ToString(utf8));
  },
};

mergeInto(LibraryManager.library, LibraryFigureText);
