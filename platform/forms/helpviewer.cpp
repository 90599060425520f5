#include "platform/forms/helpviewer.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QWindow>
#include <optional>

#include "platform/files/filestream.h"
#include "platform/forms/dialogs.h"
#include "platform/language/translate.h"
#include "platform/process/exception.h"
#include "platform/text/text.h"

namespace {

// A window of the game that Esc closes, as any secondary window.
class THelpBrowser : public QTextBrowser {
  public:
    explicit THelpBrowser(QWidget* owner) : QTextBrowser(owner) {
        // A dialog-type window: X11 window managers learn its owner only for these.
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        setAttribute(Qt::WA_DeleteOnClose);
        setOpenExternalLinks(false);
        resize(560, 640);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }
};

// A help page is a few dozen KB: what is far larger is no help page, and is
// not read into memory whole.
constexpr int32_t MaxHelpBytes = 512 * 1024;

// `what` names the file as "%1".
void HelpError(const std::string& file, const std::string& what) {
    ShowMessageBox(Arg(what, file), Tr("forms", "ヘルプ"), TBoxIcon::Error);
}

// The page, or nullopt once the reason it cannot be shown has been told.
std::optional<std::string> ReadHelpPage(const std::string& file) {
    if (!FileExists(file)) {
        HelpError(file, Tr("forms", "ヘルプファイル %1 が見つかりません"));
        return std::nullopt;
    }
    try {
        TFileStream help(file, fmOpenRead | fmShareDenyNone);
        std::string page(MaxHelpBytes + 1, '\0');
        page.resize(static_cast<size_t>(help.Read(page.data(), MaxHelpBytes + 1)));
        if (page.size() > MaxHelpBytes) {
            HelpError(file, Tr("forms", "ヘルプファイル %1 は大きすぎます（512 KB まで）"));
            return std::nullopt;
        }
        return page;
    } catch (const EFOpenError&) {
        HelpError(file, Tr("forms", "ヘルプファイル %1 を開けません"));
        return std::nullopt;
    }
}

THelpHook& Hook() {
    static THelpHook hook;
    return hook;
}

QPointer<THelpBrowser>& Viewer() {
    static QPointer<THelpBrowser> viewer;
    return viewer;
}

// Kept above the game window by the window manager, and first shown over it
// rather than wherever a new window lands.
THelpBrowser* NewViewer(QWidget* owner) {
    auto* viewer = new THelpBrowser(owner);
    if (!owner)
        return viewer;
    QWidget* game = owner->window();
    viewer->winId(); // creates the native window, so that it can be given its owner
    viewer->windowHandle()->setTransientParent(game->windowHandle());
    const QRect over = game->frameGeometry();
    viewer->move(over.center() - QPoint(viewer->width() / 2, viewer->height() / 2));
    return viewer;
}

} // namespace

void SetHelpHook(THelpHook hook) {
    Hook() = std::move(hook);
}

QWidget* HelpWindow() {
    return Viewer();
}

void ShowHelp(const std::string& file, int context, QWidget* owner) {
    if (Hook()) {
        Hook()(file, context);
        return;
    }
    const std::optional<std::string> page = ReadHelpPage(file);
    if (!page)
        return;
    const QFileInfo help(QString::fromStdString(file));
    auto& viewer = Viewer();
    if (!viewer)
        viewer = NewViewer(owner);
    viewer->setSearchPaths({help.absolutePath()});
    viewer->setHtml(QString::fromUtf8(page->data(), static_cast<qsizetype>(page->size())));
    const QString title = viewer->documentTitle();
    viewer->setWindowTitle(title.isEmpty() ? help.fileName() : title);
    viewer->scrollToAnchor(QString::number(context));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
