/*
 * Lets screen readers hear the window's images and checkable menu items, and routes the program's
 * accessibility events. InstallAccessibility registers one factory with Qt; for each object Qt
 * asks about, the factory returns an interface built here or nullptr so that Qt handles the object
 * itself. Image widgets become text or pictures depending on their screen text, windows built from
 * a plain QWidget become windows, and checkable actions shown in a menu become check boxes. Events
 * sent through TellScreenReader go to the test listener while one is set, and to Qt otherwise.
 */
#include "platform/forms/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "platform/forms/imagewidget.h"

namespace {

// An image reads as the text its screen shows; one that was never given a
// text is a picture. Images nobody can see (kept outside the window, or under
// another panel) are not there for a screen reader either.
class TImageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TImageAccessible(TImageWidget* image) : QAccessibleWidget(image) {}

    // Speaks separates a null text from an empty one: a widget whose screen text was set to ""
    // still reads as StaticText with zero characters, and only one never given a text is a
    // Graphic.
    QAccessible::Role role() const override {
        return Speaks() ? QAccessible::StaticText : QAccessible::Graphic;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->visibleRegion().isEmpty())
            s.invisible = s.offscreen = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // Only the name falls back to the screen text; an accessible name set on the widget wins.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // A Graphic offers no text interface, so a reader cannot ask it for characters.
        if (t == QAccessible::TextInterface && Speaks())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Read-only text without a cursor or a selection.
    QString text(int start, int end) const override { return Text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is one run without attributes: for "ab" the run is 0 to 2.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  private:
    // The cast holds because the factory builds this class only for objects that Qt names as
    // TImageWidget.
    const QString& Text() const { return static_cast<TImageWidget*>(widget())->ScreenText(); }
    bool Speaks() const { return !Text().isNull(); }
};

// An action in no menu gives nullptr, and the factory then leaves it to Qt.
QMenu* MenuOf(const QAction* action) {
    for (QObject* object : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object))
            return menu;
    return nullptr;
}

// A checkable item of a menu: a check box with its state, toggled as a click does.
class TCheckItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TCheckItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

    // The QPointers become null when the action or the menu is destroyed, so every query on a
    // stale interface returns an empty answer.
    bool isValid() const override { return action_ && menu_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return action_->text().remove(QLatin1Char('&'));
        if (t == QAccessible::Accelerator)
            return action_->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // actionGeometry is in the menu's own coordinates; Qt expects screen coordinates here.
        const QRect r = menu_->actionGeometry(action_);
        return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.checkable = true;
        s.checked = action_->isChecked();
        s.disabled = !action_->isEnabled();
        s.focusable = true;
        s.invisible = !menu_->isVisible() || !action_->isVisible();
        // Focused means the item the menu currently highlights.
        s.focused = menu_->activeAction() == action_;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override {
        // trigger emits the same signal a click does, so whatever handles the click also runs; a
        // disabled item ignores the request.
        if (isValid() && name == toggleAction() && action_->isEnabled())
            action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

// Null while no test listener is set; events then go to Qt.
TScreenReaderListener standIn = nullptr;

QAccessibleInterface* Accessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TImageWidget") && object && object->isWidgetType())
        return new TImageAccessible(static_cast<TImageWidget*>(object));
    // A window made of a plain widget reads as a window, not as a pane in one.
    if (className == QLatin1String("QWidget") && object && object->isWidgetType())
        if (auto* widget = static_cast<QWidget*>(object); widget->isWindow())
            return new QAccessibleWidget(widget, QAccessible::Window);
    // Only checkable actions get this interface; other menu items keep Qt's own handling.
    if (auto* action = qobject_cast<QAction*>(object); action && action->isCheckable())
        if (QMenu* menu = MenuOf(action))
            return new TCheckItemAccessible(action, menu);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    // The static local is initialized once, so repeated calls register the factory only on the
    // first.
    static const bool installed = [] {
        QAccessible::installFactory(Accessible);
        return true;
    }();
    (void)installed;
}

bool ScreenReaderListens() {
    // A set listener counts as listening, so tests on the offscreen platform still get the events
    // built.
    return standIn || QAccessible::isActive();
}

void TellScreenReader(QAccessibleEvent& event) {
    if (standIn)
        standIn(event);
    else
        QAccessible::updateAccessibility(&event);
}

void SetScreenReaderListener(TScreenReaderListener listener) {
    // Passing nullptr sends events to Qt again.
    standIn = listener;
}
