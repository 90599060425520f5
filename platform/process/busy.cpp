#include "platform/process/busy.h"

#include <QCursor>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include "platform/process/signals.h"

namespace {

// The toolkit learns it on its own thread, and ends the program when its
// event loop next runs; a wait on the GUI thread must not keep that off.
bool DisplayGone() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && xcb_connection_has_error(connection);
}

} // namespace

TBusyCursor::TBusyCursor() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
}

TBusyCursor::~TBusyCursor() {
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

bool WaitAbandoned() {
    return CaughtSignal() != 0 || DisplayGone();
}
