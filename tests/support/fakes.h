#pragma once
// Every fake of the platform services, installed together for a test's
// lifetime: each service's fake lives in the folder named after its service.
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
    WaveLog wave;
    std::vector<ShownBox> boxes;
    // The answers to the next questions, first first; once they run out,
    // every question is answered with its default button.
    std::vector<TBoxAnswer> answers;
    std::vector<HelpRequest> help;
};
