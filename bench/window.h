#pragma once
// One real main window for the benchmarks, offscreen, in a scratch working
// directory, with a clock that stands still and a silent sound device.
#include <string>

#include "mainwin/mainwin.h"
#include "support/mainwin/window_peer.h"

// Sound devices that play nothing, so no sound server is needed.
void InstallSilentSound();

TMainWindow& BenchWindow();
// Destroys the window while the application still runs; main calls it last.
void CloseBenchWindow();
TMainWindowPeer& BenchPeer();
// A game of 26 keys with uneven gaps, as the results and the playfield show it.
void SetPlayedGame(TMainWindowPeer& peer);
