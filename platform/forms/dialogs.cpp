/*
 * Shows modal message boxes, yes/no questions and a save-file dialog, each of which a hook can
 * replace. The hooks live in function-local statics, and a non-empty hook takes the call instead
 * of the toolkit dialog. Code page 932 texts are converted for display, and file names pass
 * through the local 8-bit encoding.
 */
#include "platform/forms/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/language/translate.h"
#include "platform/text/qtext.h"
#include "platform/text/text.h"

namespace {
TMessageBoxHook& Hook() {
    static TMessageBoxHook hook;
    return hook;
}
TQuestionBoxHook& QuestionHook() {
    static TQuestionBoxHook hook;
    return hook;
}
TSaveFileHook& SaveFileHook() {
    static TSaveFileHook hook;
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
        // The caption is converted here so that the hook gets both texts in UTF-8.
        Hook()(utf8Text, Cp932ToUtf8(caption), icon);
        return;
    }
    // The box is parented to the active window, so it opens over the game window when one has
    // focus.
    QMessageBox box(icon == TBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    FromCp932(caption), QString::fromStdString(utf8Text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void SetQuestionBoxHook(TQuestionBoxHook hook) {
    QuestionHook() = std::move(hook);
}

TBoxAnswer AskYesNo(const std::string& text, const std::string& caption, TBoxAnswer defaultAnswer) {
    if (QuestionHook())
        return QuestionHook()(text, caption, defaultAnswer);
    QMessageBox box(QMessageBox::NoIcon, FromCp932(caption), FromCp932(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // The game's own words, not the toolkit's "はい(&Y)".
    box.button(QMessageBox::Yes)->setText(FromCp932(Tr("forms", "はい")));
    box.button(QMessageBox::No)->setText(FromCp932(Tr("forms", "いいえ")));
    box.setDefaultButton(defaultAnswer == TBoxAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Any result other than Yes counts as No, which covers Esc and the close box.
    return box.exec() == QMessageBox::Yes ? TBoxAnswer::Yes : TBoxAnswer::No;
}

void SetSaveFileHook(TSaveFileHook hook) {
    SaveFileHook() = std::move(hook);
}

std::optional<std::string> AskSaveFileName(const std::string& caption,
                                           const std::string& suggested) {
    if (SaveFileHook())
        return SaveFileHook()(caption, suggested);
    const QString chosen =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), FromCp932(caption),
                                     QString::fromLocal8Bit(suggested), "CSV (*.csv)");
    // A cancelled dialog returns an empty name.
    if (chosen.isEmpty())
        return std::nullopt;
    // The name goes back in the local 8-bit encoding, the same one the suggestion was read in.
    return chosen.toLocal8Bit().toStdString();
}
