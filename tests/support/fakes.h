#pragma once
// Every fake of the platform services, installed together for a test's
// lifetime: each service's fake lives in the folder named after its service.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "support/forms/fake_dialogs.h"
#include "support/sound/fake_wave.h"
#include "support/time/fake_clock.h"

// Installs every fake for its lifetime and removes them again.
class Fakes {
  public:
    Fakes();
    ~Fakes();
    Fakes(const Fakes&) = delete;
    Fakes& operator=(const Fakes&) = delete;

    FakeClock clock;
    int64_t wallClock = 1765540800000; // 2025-12-12 12:00:00 UTC
    WaveLog wave;
    std::vector<ShownBox> boxes;
    // The answers to the next questions, first first; once they run out,
    // every question is answered with its default button.
    std::vector<TBoxAnswer> answers;
    // The file dialog's answers, in turn; once used up, it is cancelled.
    std::deque<std::string> saveFileNames;
    std::vector<HelpRequest> help;
};
