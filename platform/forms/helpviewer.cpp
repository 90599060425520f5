#include "platform/forms/helpviewer.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QWindow>

#include "platform/forms/dialogs.h"
#include "platform/language/translate.h"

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
    QFile help(QString::fromStdString(file));
    if (!help.open(QIODevice::ReadOnly)) {
        ShowMessageBox(Arg(Tr("forms", "ヘルプファイル %1 が見つかりません"), file),
                       Tr("forms", "ヘルプ"), TBoxIcon::Error);
        return;
    }
    auto& viewer = Viewer();
    if (!viewer)
        viewer = NewViewer(owner);
    viewer->setSearchPaths({QFileInfo(help).absolutePath()});
    viewer->setHtml(QString::fromUtf8(help.readAll()));
    const QString title = viewer->documentTitle();
    viewer->setWindowTitle(title.isEmpty() ? QFileInfo(help).fileName() : title);
    viewer->scrollToAnchor(QString::number(context));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
