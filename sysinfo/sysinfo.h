#pragma once
// The system information screen: the title picture and five lines about the
// system, drawn on a canvas that already shows the background.
#include <string>
#include <vector>

#include "platform/forms/controls.h"

// Draws the screen on canvas and returns its lines, for screen readers.
std::vector<std::string> DrawSystemInfo(TCanvas& canvas, TImage& title);
