#pragma once
// What screen readers are told about the window's controls beyond what the
// toolkit says itself: the images say what they show, and the options of the
// menu are check items.

void InstallAccessibility();

class QAccessibleEvent;

// Whether a screen reader listens: the changes of what the window says are
// built and sent only then, so they cost nothing otherwise.
bool ScreenReaderListens();
// Sends one change to the listening screen reader.
void TellScreenReader(QAccessibleEvent& event);

// A listener stood in for the screen reader, for tests (the offscreen
// platform has no accessibility): while set, it hears every change instead.
using TScreenReaderListener = void (*)(QAccessibleEvent& event);
void SetScreenReaderListener(TScreenReaderListener listener);
