#pragma once
// SIGINT, SIGTERM and SIGHUP turned into a call on the GUI thread, so the
// program ends between two events and never in the middle of a save.
#include <functional>

// Installs the handlers; `onSignal` runs in the event loop with the signal's
// number. From then on a second one of these signals ends the process at once.
void CatchTerminationSignals(std::function<void(int)> onSignal);

// The signal caught, or 0.
int CaughtSignal();

// True from a signal's arrival until the event loop takes it: whatever holds
// the loop up meanwhile should give way.
bool SignalWaiting();

// Ends the process by the caught signal, with its default action; returns only
// when no signal was caught.
void EndByCaughtSignal();
