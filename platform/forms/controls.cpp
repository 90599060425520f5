#include "platform/forms/controls.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <thread>

#include "platform/forms/application.h"
#include "platform/forms/imagewidget.h"
#include "platform/text/qtext.h"
#include "platform/text/text.h"
#include "platform/time/ticks.h"

namespace {

// Hands the typed character of each key press to a handler before the control
// sees it. The handler may change the character; a zero swallows the key.
class KeyPressFilter : public QObject {
  public:
    KeyPressFilter(QWidget* widget, std::function<char(char)> handler)
        : QObject(nullptr), handler_(std::move(handler)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() != 1 || text[0].unicode() >= 0x80)
            return false; // composed and non-ASCII input goes to the control as it is
        return handler_(static_cast<char>(text[0].unicode())) == 0;
    }

  private:
    std::function<char(char)> handler_;
};

// Enter on a focused button clicks it, as the space bar does.
class EnterClicksFilter : public QObject {
  public:
    explicit EnterClicksFilter(QPushButton* button) : QObject(nullptr), button_(button) {
        button->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            key->modifiers() & ~Qt::KeypadModifier || key->isAutoRepeat())
            return false;
        button_->click();
        return true;
    }

  private:
    QPushButton* button_;
};

// Rows of the height the layout gives the list, whatever the font would ask.
class FixedRowsDelegate : public QStyledItemDelegate {
  public:
    FixedRowsDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

  private:
    int height_;
};

std::string FromQt(const QString& text) {
    auto bytes = ToCp932(text);
    return bytes ? *bytes : std::string();
}

} // namespace

TControl::TControl(QWidget* widget) : widget_(widget) {}
TControl::~TControl() = default;

int TControl::Left() const {
    return widget_->x();
}
int TControl::Top() const {
    return widget_->y();
}
int TControl::Width() const {
    return widget_->width();
}
int TControl::Height() const {
    return widget_->height();
}
void TControl::SetLeft(int left) {
    widget_->move(left, widget_->y());
}
void TControl::SetTop(int top) {
    widget_->move(widget_->x(), top);
}
bool TControl::Visible() const {
    return !widget_->isHidden();
}
void TControl::Show() {
    widget_->show();
}
void TControl::Hide() {
    // A hidden control takes no keys: when it or one of its children has the
    // focus, the focus goes to the window, whose key preview still sees every key.
    const QWidget* focus = widget_->window()->focusWidget();
    const bool hadFocus = focus && (focus == widget_ || widget_->isAncestorOf(focus));
    widget_->hide();
    if (hadFocus)
        widget_->window()->setFocus();
}
void TControl::SetFocus() {
    widget_->setFocus(Qt::OtherFocusReason);
}
TRect TControl::ClientRect() const {
    return {0, 0, widget_->width(), widget_->height()};
}

TColor TPanel::Color() const {
    const QColor c = widget_->palette().color(widget_->backgroundRole());
    return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
           static_cast<TColor>(c.blue()) << 16;
}

TLabel::TLabel(QLabel* label) : TControl(label) {}
std::string TLabel::Caption() const {
    return FromQt(static_cast<QLabel*>(widget_)->text());
}

TButton::TButton(QPushButton* button) : TControl(button) {
    enterFilter_ = std::make_unique<EnterClicksFilter>(button);
    QObject::connect(button, &QPushButton::clicked, [this] {
        Application->Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

TButton::~TButton() = default;

std::string TButton::Caption() const {
    return FromQt(static_cast<QPushButton*>(widget_)->text());
}

void TButton::Click() {
    static_cast<QPushButton*>(widget_)->click();
}

TListBox::TListBox(QListWidget* list) : TControl(list), list_(list) {
    if (const int height = list->property("itemHeight").toInt(); height > 0)
        list->setItemDelegate(new FixedRowsDelegate(height, list));
    SetItemIndex(-1);
    QObject::connect(list, &QListWidget::itemDoubleClicked, [this] { DblClick(); });
    keyFilter_ = std::make_unique<KeyPressFilter>(list, [this](char key) { return KeyPress(key); });
}

TListBox::~TListBox() = default;

int TListBox::Count() const {
    return list_->count();
}
// Each item keeps the bytes it was added with: a stored name that does not
// convert cleanly must still reach the file operations as it was stored.
std::string TListBox::Item(int index) const {
    const QListWidgetItem* item = list_->item(index);
    const QVariant bytes = item->data(Qt::UserRole);
    if (!bytes.isValid())
        return FromQt(item->text());
    const QByteArray b = bytes.toByteArray();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}
void TListBox::AddItem(const std::string& cp932) {
    auto* item = new QListWidgetItem(FromCp932(cp932));
    item->setData(Qt::UserRole, QByteArray(cp932.data(), static_cast<qsizetype>(cp932.size())));
    list_->addItem(item);
}
// A single-selection list whose selected item goes has no selection, whatever
// the widget moves to by itself: a second deletion must not take the neighbour.
void TListBox::DeleteItem(int index) {
    const bool selected = ItemIndex() == index;
    delete list_->takeItem(index);
    if (selected)
        SetItemIndex(-1);
}
void TListBox::ClearItems() {
    list_->clear();
}
int TListBox::ItemIndex() const {
    return list_->currentItem() && list_->currentItem()->isSelected() ? list_->currentRow() : -1;
}
void TListBox::SetItemIndex(int index) {
    if (index >= 0) {
        list_->setCurrentRow(index);
        return;
    }
    // Through the view, so that taking the focus later does not make the
    // first item current: the first Down then selects the first item.
    list_->setCurrentIndex(QModelIndex());
    list_->clearSelection();
}

void TListBox::DblClick() {
    Application->Dispatch([this] {
        if (OnDblClick)
            OnDblClick(this);
    });
}

char TListBox::KeyPress(char key) {
    Application->Dispatch([this, &key] {
        if (OnKeyPress)
            OnKeyPress(this, key);
    });
    return key;
}

TEdit::TEdit(QLineEdit* edit) : TControl(edit), edit_(edit) {
    keyFilter_ = std::make_unique<KeyPressFilter>(edit, [this](char key) { return KeyPress(key); });
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
    return TypedToCp932(edit_->text().toStdString()).cp932;
}

std::string TEdit::CharacterWithoutCp932Form() const {
    return TypedToCp932(edit_->text().toStdString()).refused;
}
void TEdit::SetText(const std::string& cp932) {
    edit_->setText(FromCp932(cp932));
}
void TEdit::SetTextUtf8(const std::string& utf8) {
    edit_->setText(QString::fromStdString(utf8));
}

char TEdit::KeyPress(char key) {
    Application->Dispatch([this, &key] {
        if (OnKeyPress)
            OnKeyPress(this, key);
    });
    return key;
}

TImage::TImage(TImageWidget* widget) : TControl(widget), image_(widget) {}
TCanvas& TImage::Canvas() {
    return image_->Bitmap().Canvas();
}
TBitmap& TImage::Picture() {
    return image_->Bitmap();
}
void TImage::SetScreenText(const std::vector<std::string>& cp932Lines) {
    QStringList lines;
    for (const std::string& line : cp932Lines)
        lines << FromCp932(line);
    image_->SetScreenText(lines.join(QLatin1Char('\n')));
}
std::vector<std::string> TImage::ScreenText() const {
    std::vector<std::string> lines;
    if (image_->ScreenText().isEmpty())
        return lines;
    for (const QString& line : image_->ScreenText().split(QLatin1Char('\n')))
        lines.push_back(ToCp932(line).value_or(std::string()));
    return lines;
}

TMenuItem::TMenuItem(QAction* action) : action_(action) {
    QObject::connect(action, &QAction::triggered, [this] {
        // A click leaves the check mark to the handler, which inverts it itself.
        if (action_->isCheckable())
            action_->setChecked(!action_->isChecked());
        Application->Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

TMenuItem::~TMenuItem() = default;

std::string TMenuItem::Caption() const {
    return action_->isSeparator() ? std::string("-") : FromQt(action_->text());
}
bool TMenuItem::Enabled() const {
    return action_->isEnabled();
}
void TMenuItem::SetEnabled(bool enabled) {
    action_->setEnabled(enabled);
}
bool TMenuItem::Checked() const {
    return action_->isChecked();
}
void TMenuItem::SetChecked(bool checked) {
    action_->setCheckable(true);
    action_->setChecked(checked);
}
void TMenuItem::Click() {
    if (action_->isEnabled())
        action_->trigger();
}

TTimer::TTimer(QTimer* timer) : timer_(timer) {
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, [this] { Wake(); });
}

TTimer::~TTimer() {
    if (observer_)
        Application->RemoveAfterHandler(observer_);
}

int TTimer::Interval() const {
    return interval_;
}
void TTimer::SetInterval(int ms) {
    interval_ = ms;
    Arm();
}
bool TTimer::Enabled() const {
    return enabled_;
}
void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Arm();
}

void TTimer::SetOnNextDue(TNextDueEvent nextDue) {
    nextDue_ = std::move(nextDue);
    if (nextDue_ && !observer_)
        observer_ = Application->AddAfterHandler([this] { Arm(); });
    Arm();
}

std::optional<int> TTimer::PendingWake() const {
    if (!timer_->isActive())
        return std::nullopt;
    if (!nextDue_)
        return timer_->remainingTime();
    using namespace std::chrono;
    return static_cast<int>(ceil<milliseconds>(deadline_ - steady_clock::now()).count());
}

// A sleeping timer is a single shot at the next due moment; at least the
// interval away, so a handler that leaves a step due cannot make it spin.
void TTimer::Arm() {
    if (!enabled_) {
        timer_->stop();
        return;
    }
    if (!nextDue_) {
        timer_->setSingleShot(false);
        if (!timer_->isActive() || timer_->interval() != interval_)
            timer_->start(interval_);
        return;
    }
    const std::optional<uint32_t> due = nextDue_();
    if (!due) {
        timer_->stop();
        return;
    }
    // Qt counts whole milliseconds from now, which lands up to one late on
    // the tick that makes the step due: wake a millisecond early, sleep the rest.
    const int ticks = std::max(static_cast<int>(std::min<uint32_t>(*due, INT_MAX)), interval_);
    deadline_ = TickDeadline(static_cast<uint32_t>(ticks));
    timer_->setSingleShot(true);
    timer_->start(std::max(ticks - 1, 0));
}

void TTimer::Wake() {
    if (nextDue_)
        std::this_thread::sleep_until(deadline_);
    Tick();
}

void TTimer::Tick() {
    Application->Dispatch([this] {
        if (OnTimer)
            OnTimer(this);
    });
}
