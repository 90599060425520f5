#include "support/fakes.h"

#include <memory>

#include "platform/files/filestream.h"
#include "platform/forms/helpviewer.h"
#include "platform/time/ticks.h"
#include "platform/time/wallclock.h"

Fakes::Fakes() {
    SetTickSource([this] { return clock.now; });
    SetWaveDeviceFactory([this] { return std::make_unique<FakeWaveDevice>(wave); });
    SetMessageBoxHook([this](const std::string& text, const std::string& caption, TBoxIcon icon) {
        boxes.push_back({text, caption, icon});
    });
    SetQuestionBoxHook(
        [this](const std::string& text, const std::string& caption, TBoxAnswer defaultAnswer) {
            questions.push_back({text, caption, defaultAnswer});
            if (answers.empty())
                return defaultAnswer;
            const TBoxAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    SetWallClockSource([this] { return wallClock; });
    SetSaveFileHook([this](const std::string&, const std::string&) -> std::optional<std::string> {
        if (saveFileNames.empty())
            return std::nullopt;
        std::string name = saveFileNames.front();
        saveFileNames.pop_front();
        return name;
    });
    SetHelpHook([this](const std::string& file, int context) { help.push_back({file, context}); });
    ClearFileFaults();
}

Fakes::~Fakes() {
    SetTickSource({});
    SetWaveDeviceFactory({});
    SetMessageBoxHook({});
    SetQuestionBoxHook({});
    SetWallClockSource({});
    SetSaveFileHook({});
    SetHelpHook({});
    ClearFileFaults();
}
