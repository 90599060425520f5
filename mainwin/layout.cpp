#include "mainwin/layout.h"

#include "ui_mainwin.h"

// Made by rcc from assets.qrc; the pictures are linked in from a static
// library, so they are registered by hand before the layout shows them.
int qInitResources_assets();

void MainWinLayout(QMainWindow& window) {
    qInitResources_assets();
    Ui::MainWin ui;
    ui.setupUi(&window);
}
