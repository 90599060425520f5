#include "platform/process/busy.h"

#include <QCursor>
#include <QGuiApplication>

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
