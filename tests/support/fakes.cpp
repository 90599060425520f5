/*
 * Puts a fake in place of each platform service for as long as a Fakes object lives, routing every
 * hook to one of its public members. Each installed lambda captures this: ticks come from clock,
 * wave devices share the wave log, shown boxes and help requests are appended to their lists, and
 * questions and save dialogs take their answers from queues. The destructor empties every hook
 * again, because each lambda would otherwise point at a dead object.
 */
#include "support/fakes.h"

#include <memory>

#include "platform/files/filestream.h"
#include "platform/forms/helpviewer.h"
#include "platform/text/text.h"
#include "platform/time/ticks.h"
#include "platform/time/wallclock.h"

Fakes::Fakes() {
    SetTickSource([this] { return clock.now; });
    SetWaveDeviceFactory([this] { return std::make_unique<FakeWaveDevice>(wave); });
    SetMessageBoxHook([this](const std::string& text, const std::string& caption, TBoxIcon icon) {
        // Plain message boxes have no answer, so the stored answer is only a filler.
        boxes.push_back({text, caption, icon, false, TBoxAnswer::Yes});
    });
    SetQuestionBoxHook(
        [this](const std::string& text, const std::string& caption, TBoxAnswer defaultAnswer) {
            // Questions come in code page 932; the boxes are kept in UTF-8.
            boxes.push_back(
                {Cp932ToUtf8(text), Cp932ToUtf8(caption), TBoxIcon::None, true, defaultAnswer});
            // With no queued answer left, the question gets the default it was asked with.
            if (answers.empty())
                return defaultAnswer;
            const TBoxAnswer answer = answers.front();
            // Taking from the front keeps the answers in the order the test queued them.
            answers.erase(answers.begin());
            return answer;
        });
    SetWallClockSource([this] { return wallClock; });
    SetSaveFileHook([this](const std::string&, const std::string&) -> std::optional<std::string> {
        // An empty optional is how the hook reports a cancelled dialog.
        if (saveFileNames.empty())
            return std::nullopt;
        std::string name = saveFileNames.front();
        saveFileNames.pop_front();
        return name;
    });
    SetHelpHook([this](const std::string& file, int context) { help.push_back({file, context}); });
    // Called in both constructor and destructor, so whatever it clears is cleared before a test
    // and after it.
    ClearFileFaults();
}

Fakes::~Fakes() {
    // Emptying each hook drops the lambdas that capture this before the members they read are
    // destroyed.
    SetTickSource({});
    SetWaveDeviceFactory({});
    SetMessageBoxHook({});
    SetQuestionBoxHook({});
    SetWallClockSource({});
    SetSaveFileHook({});
    SetHelpHook({});
    ClearFileFaults();
}
