/*
 * Collects what the window announces to screen readers while a TScreenReader lives. Record,
 * installed as the listener, appends each text update to a list shared by the whole process.
 * TakeTexts hands out the texts for one image and leaves the rest for later calls.
 */
#include "support/forms/screenreader.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <utility>

#include "platform/forms/accessibility.h"
#include "platform/forms/controls.h"

namespace {

struct TToldText {
    const QObject* object;
    QString text;
};

// Record is a plain function with no object to hold state, so the list lives in this
// function-local static.
std::vector<TToldText>& Told() {
    static std::vector<TToldText> told;
    return told;
}

void Record(QAccessibleEvent& event) {
    // Every other event type is ignored.
    if (event.type() == QAccessible::TextUpdated)
        Told().push_back(
            {event.object(), static_cast<QAccessibleTextUpdateEvent&>(event).textInserted()});
}

} // namespace

TScreenReader::TScreenReader() {
    Told().clear();
    SetScreenReaderListener(Record);
}

TScreenReader::~TScreenReader() {
    SetScreenReaderListener(nullptr);
    Told().clear();
}

std::vector<std::string> TScreenReader::TakeTexts(const TImage& image) {
    std::vector<std::string> texts;
    std::vector<TToldText> others;
    for (TToldText& told : Told()) {
        // Texts are matched to the image by comparing the sender with its widget's pointer.
        if (told.object == static_cast<const QObject*>(image.Widget()))
            texts.push_back(told.text.toStdString());
        else
            others.push_back(std::move(told));
    }
    // Texts sent by other objects stay in the list for later calls.
    Told() = std::move(others);
    return texts;
}
