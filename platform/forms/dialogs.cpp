#include "platform/forms/dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/text/qtext.h"
#include "platform/text/text.h"

namespace {
TMessageBoxHook& Hook() {
    static TMessageBoxHook hook;
    return hook;
}
} // namespace

void SetMessageBoxHook(TMessageBoxHook hook) {
    Hook() = std::move(hook);
}

void ShowMessageBox(const std::string& text, const std::string& caption, TBoxIcon icon) {
    ShowMessageBoxUtf8(Cp932ToUtf8(text), caption, icon);
}

void ShowMessageBoxUtf8(const std::string& utf8Text, const std::string& caption, TBoxIcon icon) {
    if (Hook()) {
        Hook()(utf8Text, Cp932ToUtf8(caption), icon);
        return;
    }
    QMessageBox box(icon == TBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    FromCp932(caption), QString::fromStdString(utf8Text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
