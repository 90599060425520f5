#include "platform/forms/helpviewer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>
#include <optional>

#include "platform/files/filestream.h"
#include "platform/forms/dialogs.h"
#include "platform/language/translate.h"
#include "platform/process/exception.h"
#include "platform/text/text.h"

namespace {

// A help page's picture is a small file beside it; the decoded image is held
// whole, so its dimensions are bounded too.
constexpr int32_t MaxPictureBytes = 2 * 1024 * 1024;
constexpr int MaxPictureSide = 4096;

// What stands for a picture that is not shown. Never a null image: for one,
// the document would open the file itself.
QImage NoPicture() {
    QImage mark(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    if (mark.isNull()) {
        mark = QImage(1, 1, QImage::Format_ARGB32);
        mark.fill(Qt::transparent);
    }
    return mark;
}

// The picture `url` names, when it is a file in the help's folder (or below
// it) that fits the bounds; a null image otherwise.
QImage ReadPicture(const QString& folder, const QUrl& url) {
    if (!url.isRelative() && !url.isLocalFile())
        return {};
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path(QUrl::FullyDecoded);
    const QString file = QFileInfo(QDir(folder).absoluteFilePath(path)).canonicalFilePath();
    const QString home = QDir(folder).canonicalPath();
    if (home.isEmpty() || file.isEmpty() || !file.startsWith(home + QLatin1Char('/')))
        return {};
    std::optional<std::string> bytes;
    try {
        bytes = ReadSmallFile(file.toStdString(), MaxPictureBytes);
    } catch (const Exception&) {
    }
    if (!bytes)
        return {};
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        return {};
    return reader.read();
}

// A window of the game that Esc closes, as any secondary window. The page
// pulls in nothing but its own pictures: no style sheet, no other page.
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

    void SetFolder(const QString& folder) { folder_ = folder; }

    // Every answer is a value, even a refusal: for a null one the document
    // would open the file itself.
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource)
            return QString();
        const QImage picture = ReadPicture(folder_, name);
        return picture.isNull() ? NoPicture() : picture;
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }

    // Links move within the page only.
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
        if (name.hasFragment() && name.path().isEmpty() && name.scheme().isEmpty())
            QTextBrowser::doSetSource(name, type);
    }

  private:
    QString folder_;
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
        std::optional<std::string> page = ReadSmallFile(file, MaxHelpBytes);
        if (!page)
            HelpError(file, Tr("forms", "ヘルプファイル %1 は大きすぎます（512 KB まで）"));
        return page;
    } catch (const Exception&) {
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
    viewer->SetFolder(help.absolutePath());
    viewer->setHtml(QString::fromUtf8(page->data(), static_cast<qsizetype>(page->size())));
    const QString title = viewer->documentTitle();
    viewer->setWindowTitle(title.isEmpty() ? help.fileName() : title);
    viewer->scrollToAnchor(QString::number(context));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
