#pragma once
// The main window's layout (assets/mainwin.ui) with the pictures it shows.
class QMainWindow;

void MainWinLayout(QMainWindow& window);
