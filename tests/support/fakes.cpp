#include "support/fakes.h"

#include <memory>

#include "platform/files/filestream.h"
#include "platform/forms/helpviewer.h"
#include "platform/time/ticks.h"

Fakes::Fakes() {
    SetTickSource([this] { return clock.now; });
    SetWaveDeviceFactory([this] { return std::make_unique<FakeWaveDevice>(wave); });
    SetMessageBoxHook([this](const std::string& text, const std::string& caption, TBoxIcon icon) {
        boxes.push_back({text, caption, icon});
    });
    SetHelpHook([this](const std::string& file, int context) { help.push_back({file, context}); });
    ClearFileFaults();
}

Fakes::~Fakes() {
    SetTickSource({});
    SetWaveDeviceFactory({});
    SetMessageBoxHook({});
    SetHelpHook({});
    ClearFileFaults();
}
