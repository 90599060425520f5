/*
 * Holds the program's single TApplication behind the global Application pointer. Initialize
 * creates the QApplication once, sets the numeric locale and catches termination signals;
 * CreateForm and Run come after it, and Finalize is the last call. Every event handler runs
 * through Dispatch, which reports its exceptions and then calls the registered after-handler
 * observers.
 */
#include "platform/forms/application.h"

#include <QApplication>
#include <QMainWindow>
#include <clocale>

#include "platform/forms/dialogs.h"
#include "platform/forms/helpviewer.h"
#include "platform/process/signals.h"
#include "platform/text/text.h"

namespace {
TApplication theApplication;
// Used when the caller passes no arguments; these live at namespace scope, so the count Qt keeps a
// reference to stays valid.
int fallbackArgc = 1;
char fallbackName[] = "zorvik-vexo";
char* fallbackArgv[] = {fallbackName, nullptr};
} // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() = default;
TApplication::~TApplication() {
    // Past main() the toolkit's own globals are gone: too late to take it down.
    (void)qt_.release();
}

void TApplication::Finalize() {
    // The forms go first, so their destructors run while the toolkit still exists.
    DestroyForms();
    qt_.reset();
    EndByCaughtSignal();
}

void TApplication::Initialize(int& argc, char** argv) {
    // A second call, or a call after some other QCoreApplication was created, changes nothing.
    if (QCoreApplication::instance())
        return;
    // Qt keeps a reference to the count for the life of the application.
    argc_ = argc;
    if (argc_ < 1)
        qt_ = std::make_unique<QApplication>(fallbackArgc, fallbackArgv);
    else
        qt_ = std::make_unique<QApplication>(argc_, argv);
    // Qt adopts the user's locale; the game prints its figures with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    CatchSignals();
}

void TApplication::CatchSignals() {
    // As the close box: every event loop ends, nothing is saved.
    CatchTerminationSignals([](int) { QCoreApplication::exit(0); });
}

void TApplication::SetDesktopFileName(const std::string& id) {
    QGuiApplication::setDesktopFileName(QString::fromStdString(id));
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    // Closing the main form ends exec.
    mainForm_->OnClosed = [] { QCoreApplication::quit(); };
    mainForm_->Show();
    QApplication::exec();
}

void TApplication::DestroyForms() {
    // mainForm_ is cleared first so it never points at a destroyed form; the forms are then
    // destroyed newest first.
    mainForm_ = nullptr;
    while (!forms_.empty())
        forms_.pop_back();
}

void TApplication::ShowException(const std::exception& e) {
    ShowMessageBox(std::string(e.what()) + ".", Title, TBoxIcon::Error);
}

void TApplication::MessageBox(const std::string& text, const std::string& caption) {
    ShowMessageBox(text, caption, TBoxIcon::None);
}

TBoxAnswer TApplication::Ask(const std::string& text, const std::string& caption,
                             TBoxAnswer defaultAnswer) {
    return ShowQuestionBox(text, caption, defaultAnswer);
}

void TApplication::HelpContext(int context) {
    QWidget* owner = mainForm_ ? mainForm_->Window() : QApplication::activeWindow();
    ShowHelp(HelpFile, context, owner);
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        // Anything not derived from std::exception is reported with a fixed code page 932 message.
        ShowException(Exception(Cp932("予期しないエラーが発生しました")));
    }
    // The size is read again on each pass, so an observer added by an earlier one runs in the same
    // round.
    for (size_t i = 0; i < afterHandler_.size(); ++i)
        afterHandler_[i].second();
}

int TApplication::AddAfterHandler(std::function<void()> observer) {
    // Ids start at 1, so 0 is free to mean that no observer is registered.
    afterHandler_.emplace_back(++lastObserver_, std::move(observer));
    return lastObserver_;
}

void TApplication::RemoveAfterHandler(int id) {
    // An id that was never issued or was already removed removes nothing.
    std::erase_if(afterHandler_, [id](const auto& entry) { return entry.first == id; });
}
