/*
 * Implements the widget behind an image control. It creates its bitmap only when first needed and
 * paints the bitmap's canvas image at the top-left corner. It repaints whenever that canvas
 * reports a change through OnChange. setPixmap replaces the bitmap with a loaded picture.
 * SetScreenText keeps the accessible description and, while a screen reader listens, announces
 * both the name change and the text update.
 */
#include "platform/forms/imagewidget.h"

#include "platform/forms/accessibility.h"

#include <QAccessible>
#include <QPainter>
#include <utility>

TImageWidget::TImageWidget(QWidget* parent) : QWidget(parent) {
    // Tells Qt that paintEvent covers the whole widget, so Qt skips erasing the background before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TImageWidget::~TImageWidget() = default;

void TImageWidget::setPixmap(const QPixmap& pixmap) {
    if (pixmap.isNull())
        return; // a picture that did not load leaves a blank bitmap of the layout's size
    bitmap_ = std::make_unique<TBitmap>(pixmap.toImage());
    if (autoSize_)
        resize(pixmap.size());
    // A new bitmap has a new canvas, so the repaint hook must be set again here.
    bitmap_->Canvas().OnChange = [this] { update(); };
    update();
}

TBitmap& TImageWidget::Bitmap() {
    if (!bitmap_) {
        // The blank bitmap is white and takes the widget's size at the first call; later resizes
        // leave it unchanged.
        bitmap_ = std::make_unique<TBitmap>(width(), height());
        bitmap_->Canvas().OnChange = [this] { update(); };
    }
    return *bitmap_;
}

void TImageWidget::paintEvent(QPaintEvent*) {
    if (!bitmap_)
        return;
    QPainter painter(this);
    // std::as_const selects the const Image(), which, unlike the non-const one, keeps the canvas's
    // record of drawn areas.
    painter.drawImage(0, 0, std::as_const(*bitmap_).Canvas().Image());
}

void TImageWidget::SetScreenText(const QString& text) {
    if (!screenText_.isNull() && text == screenText_)
        return; // unchanged: nothing to announce
    const QString before = screenText_;
    // A null text becomes an empty non-null string, so repeating it later is skipped as unchanged.
    screenText_ = text.isNull() ? QString(QLatin1String("")) : text;
    if (!ScreenReaderListens())
        return;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    TellScreenReader(named);
    QAccessibleTextUpdateEvent changed(this, 0, before, screenText_);
    TellScreenReader(changed);
}
