#pragma once
// A window layout: builds the widgets, menu and placeholders of a window, as
// the code uic generates from a layout file does. The window's owner provides it.
class QMainWindow;

using TLayout = void (*)(QMainWindow& window);
