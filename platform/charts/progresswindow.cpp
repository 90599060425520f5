/*
 * Shows a player's progress in a separate top-level window with five tabs. The tabs hold a line
 * chart of times, bests, recent averages and mistypes; bars per interval; a keyboard coloured by
 * how long each key takes; bars of mistypes; and a table of runs to replay or export.
 * TProgressWindow is a thin handle that owns the Qt widget and passes each call through. The
 * widget draws everything from one TProgressView, both when first shown and on each refresh. The
 * user's choices of another player, a replay or an export reach the owner's callbacks through
 * Application->Dispatch, not from inside the Qt signal.
 */
#include "platform/charts/progresswindow.h"

#include <QAbstractTableModel>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <deque>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/language/translate.h"
#include "platform/text/qtext.h"

namespace {

// The window's own words, each in one place.
const char* const kTitle = QT_TRANSLATE_NOOP("history", "成績グラフ");
const char* const kPlayer = QT_TRANSLATE_NOOP("history", "プレイヤー:");
// Tab titles in tab order; kRunsTab must stay the index of the runs' title.
const char* const kTabs[5] = {
    QT_TRANSLATE_NOOP("history", "成績"), QT_TRANSLATE_NOOP("history", "区間"),
    QT_TRANSLATE_NOOP("history", "キーボード"), QT_TRANSLATE_NOOP("history", "誤打"),
    QT_TRANSLATE_NOOP("history", "記録")};
constexpr int kRunsTab = 4;
const char* const kRunSeconds = QT_TRANSLATE_NOOP("history", "タイム (秒)");
const char* const kBest = QT_TRANSLATE_NOOP("history", "最短記録");
const char* const kAverage = QT_TRANSLATE_NOOP("history", "直近10回の平均");
const char* const kMistypes = QT_TRANSLATE_NOOP("history", "誤打");
const char* const kRecent = QT_TRANSLATE_NOOP("history", "直近20回の中央値");
const char* const kAll = QT_TRANSLATE_NOOP("history", "全記録の中央値");
const char* const kColumns[4] = {
    QT_TRANSLATE_NOOP("history", "日時"), QT_TRANSLATE_NOOP("history", "タイム"),
    QT_TRANSLATE_NOOP("history", "誤打"), QT_TRANSLATE_NOOP("history", "打/分")};
const char* const kReplay = QT_TRANSLATE_NOOP("history", "再生");
const char* const kExport = QT_TRANSLATE_NOOP("history", "CSV に書き出す");
const char* const kNoTime = QT_TRANSLATE_NOOP("history", "記録なし");

// In the player's language.
QString Text(const char* source) {
    // Translated in the history context, then turned from code page 932 into a QString.
    return FromCp932(Tr("history", source));
}

QString Seconds(double seconds) {
    // A negative time means none was recorded and shows as the no-time text. Otherwise the time
    // shows with three decimals and the unit, so 1.5 shows as 1.500 and the unit.
    return seconds < 0
               ? Text(kNoTime)
               : QString::number(seconds, 'f', 3) + Text(QT_TRANSLATE_NOOP("history", " 秒"));
}

// Empties a chart before it is drawn again: its series and its axes (a
// removed axis is the caller's again, so it is deleted here).
void Clear(QChart* chart) {
    // removeAllSeries also deletes the series; the axes are removed one by one.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// The runs' table reads its rows a page at a time as they come into view, so
// opening it costs the same for ten runs as for a hundred thousand.
class TRunsModel : public QAbstractTableModel {
  public:
    // Takes the count and both reading callbacks from the view and drops every cached page, which
    // may hold another player's runs or stale ones; the reset makes the table ask again.
    void SetRuns(const TProgressView& view) {
        beginResetModel();
        count_ = view.RunCount;
        runs_ = view.Runs;
        cells_ = view.Cells;
        pages_.clear();
        endResetModel();
    }
    // Nullptr when the rows cannot be read.
    const TProgressView::Row* Row(int row) const {
        // Pages start at multiples of kPage: row 234 lies in the page starting at 200.
        const int64_t first = row / kPage * kPage;
        auto page = std::find_if(pages_.begin(), pages_.end(),
                                 [&](const TPage& p) { return p.First == first; });
        if (page == pages_.end()) {
            // A new page goes to the front, and when kPagesKept pages are already held the oldest
            // fetched is dropped; a page found again is not moved.
            if (pages_.size() == kPagesKept)
                pages_.pop_back();
            // Without a reader the page is empty and every row in it reads as null.
            pages_.push_front({first, runs_ ? runs_(first, kPage) : TRows{}});
            page = pages_.begin();
        }
        const auto index = static_cast<size_t>(row - first);
        // A short page, at the end or after a failed read, leaves its later rows null.
        return index < page->Rows.size() ? &page->Rows[index] : nullptr;
    }
    int rowCount(const QModelIndex& parent) const override {
        // A flat table: only the root has rows.
        return parent.isValid() ? 0 : static_cast<int>(count_);
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only display and accessible text are answered, both with the same string.
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        const TProgressView::Row* row = Row(index.row());
        if (!row || !cells_)
            return {};
        const auto cells = cells_(*row);
        // Columns 0 to 3 index the four strings the cells callback returns.
        return FromCp932(cells[static_cast<size_t>(index.column())]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        // Only the horizontal header has titles, one from kColumns per section.
        return Text(kColumns[section]);
    }

  private:
    using TRows = std::vector<TProgressView::Row>;
    struct TPage {
        int64_t First;
        TRows Rows;
    };
    // A screenful or two, and a few pages back for scrolling up and down.
    static constexpr int64_t kPage = 100;
    static constexpr size_t kPagesKept = 8;

    int64_t count_ = 0;
    std::function<TRows(int64_t, int64_t)> runs_;
    std::function<std::array<std::string, 4>(const TProgressView::Row&)> cells_;
    // Mutable because Row, called from the const data, fills the cache.
    mutable std::deque<TPage> pages_;
};

// The view takes the chart; the name is what assistive tools read for it.
QChartView* NewChartView(const QString& name) {
    auto* view = new QChartView(new QChart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(name);
    view->chart()->legend()->setAlignment(Qt::AlignBottom);
    return view;
}

// Light or dark as the desktop's palette is.
void FollowPalette(QChart* chart, const QWidget& widget) {
    // A window colour with lightness below 128, on a scale of 0 to 255, counts as dark.
    const bool dark = widget.palette().color(QPalette::Window).lightness() < 128;
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
}

} // namespace

class TProgressWidget : public QWidget {
  public:
    // Qt::Window makes it a top-level window of its own while the main window stays its parent.
    TProgressWidget(QWidget* owner, TProgressWindow& window)
        : QWidget(owner, Qt::Window), window_(window) {
        setWindowTitle(Text(kTitle));
        setAccessibleName(Text(kTitle));
        resize(720, 480);
        auto* layout = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        auto* playerLabel = new QLabel(Text(kPlayer));
        players_ = new QComboBox;
        players_->setAccessibleName(Text(kPlayer));
        // Focus given to the label goes to the list.
        playerLabel->setBuddy(players_);
        top->addWidget(playerLabel);
        top->addWidget(players_, 1);
        layout->addLayout(top);
        tabs_ = new QTabWidget;
        layout->addWidget(tabs_, 1);

        progress_ = NewChartView(Text(kTabs[0]));
        tabs_->addTab(progress_, Text(kTabs[0]));

        auto* letters = new QWidget;
        auto* lettersLayout = new QVBoxLayout(letters);
        letters_ = NewChartView(Text(kTabs[1]));
        slowest_ = new QLabel;
        lettersLayout->addWidget(letters_, 1);
        lettersLayout->addWidget(slowest_);
        tabs_->addTab(letters, Text(kTabs[1]));

        keyboard_ = new QWidget;
        keyboard_->setAccessibleName(Text(kTabs[2]));
        // The grid belongs to keyboard_ and is found again through layout() by FillKeyboard.
        new QGridLayout(keyboard_);
        tabs_->addTab(keyboard_, Text(kTabs[2]));

        confusions_ = NewChartView(Text(kTabs[3]));
        tabs_->addTab(confusions_, Text(kTabs[3]));

        auto* runs = new QWidget;
        auto* runsLayout = new QVBoxLayout(runs);
        table_ = new QTableView;
        table_->setModel(&model_);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        table_->horizontalHeader()->setStretchLastSection(true);
        table_->setAccessibleName(Text(kTabs[kRunsTab]));
        // One Tab stop, the arrows choosing the run: Tab leads on to the buttons.
        table_->setTabKeyNavigation(false);
        // Lets eventFilter see the table's keys first, so Enter replays.
        table_->installEventFilter(this);
        auto* replay = new QPushButton(Text(kReplay));
        replay->setAccessibleName(Text(kReplay));
        auto* exportCsv = new QPushButton(Text(kExport));
        exportCsv->setAccessibleName(Text(kExport));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(exportCsv);
        buttons->addStretch(1);
        buttons->addWidget(replay);
        runsLayout->addWidget(table_, 1);
        runsLayout->addLayout(buttons);
        connect(exportCsv, &QPushButton::clicked, this, [this] { Export(); });
        tabs_->addTab(runs, Text(kTabs[kRunsTab]));

        // As they stand, left to right.
        setTabOrder(table_, exportCsv);
        setTabOrder(exportCsv, replay);

        connect(replay, &QPushButton::clicked, this, [this] { ReplayChosen(); });
        connect(table_, &QTableView::doubleClicked, this,
                [this](const QModelIndex& index) { Replay(index.row()); });
        // activated fires only on the user's choice, not on the clearing and refilling in FillAll.
        // The name comes from the item's data, which holds the code page 932 bytes, and the
        // callback is dispatched to run after the signal.
        connect(players_, &QComboBox::activated, this, [this](int index) {
            const std::string name = players_->itemData(index).toByteArray().toStdString();
            if (window_.OnPlayerChosen)
                Application->Dispatch([this, name] { window_.OnPlayerChosen(name); });
        });
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // Escape closes the window, which hides it; the widget stays for the next Show.
        connect(escape, &QShortcut::activated, this, &QWidget::close);
    }

    void Fill(const TProgressView& view) {
        FillAll(view);
        // A fresh fill chooses the newest run, the first row.
        if (view.RunCount > 0)
            table_->selectRow(0);
    }

    // The runs are newest first: the runs added since push the chosen one
    // and those in view down by as many rows.
    void Refill(const TProgressView& view) {
        // The chosen run's id and the scroll position are taken before the model is reset, then
        // the same run is looked for as many rows lower as runs were added. For example, with row
        // 3 chosen and 2 runs added, row 5 must now hold the same id; if it does, it is chosen and
        // the scroll moves down 2 rows unless it was at the top.
        const int chosen = ChosenRow();
        const TProgressView::Row* run = chosen < 0 ? nullptr : model_.Row(chosen);
        const bool wasChosen = run != nullptr;
        const int64_t chosenId = run ? run->Id : 0;
        // Negative when there are fewer runs than before, as when another player's view replaces
        // this one.
        const auto added = static_cast<int>(view.RunCount - model_.rowCount({}));
        const int top = table_->verticalScrollBar()->value();
        FillAll(view);
        // Laid out now so the scroll bar has its new range before its value is set.
        table_->doItemsLayout();
        const int moved = chosen + added;
        const TProgressView::Row* same = wasChosen && moved >= 0 ? model_.Row(moved) : nullptr;
        // A different id at the expected row means the runs are not the same list shifted, so the
        // choice starts over.
        if (!same || same->Id != chosenId) {
            // Another player's runs, or none chosen: as when the window opens.
            if (view.RunCount > 0)
                table_->selectRow(0);
            table_->verticalScrollBar()->setValue(0);
            return;
        }
        table_->selectionModel()->setCurrentIndex(model_.index(moved, 0),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        // At the top the newest run comes into view; further down the same runs stay.
        table_->verticalScrollBar()->setValue(top == 0 ? 0 : top + added);
    }

    int ChosenRow() const {
        const QModelIndexList chosen = table_->selectionModel()->selectedRows();
        // Single selection, so the first selected row is the only one; -1 when none is chosen.
        return chosen.isEmpty() ? -1 : chosen.first().row();
    }

    // As the player chooses it: on the runs' tab.
    void ChooseRow(int row) {
        tabs_->setCurrentIndex(kRunsTab);
        table_->selectRow(row);
    }
    // The row at the top edge of the view, -1 when there is none.
    int TopRow() const { return table_->rowAt(0); }

    std::vector<std::string> Players() const {
        std::vector<std::string> names;
        for (int i = 0; i < players_->count(); ++i)
            names.push_back(players_->itemText(i).toStdString());
        return names;
    }

    void FillAll(const TProgressView& view) {
        // Clearing the list does not reach OnPlayerChosen, which listens only to activated.
        players_->clear();
        for (const std::string& name : view.Players)
            players_->addItem(FromCp932(name), QByteArray::fromStdString(name));
        players_->setCurrentIndex(view.CurrentPlayer);
        FillProgress(view);
        FillLetters(view);
        FillKeyboard(view);
        FillConfusions(view);
        // The model is reset last; the charts do not depend on it.
        model_.SetRuns(view);
    }

    void Replay(int row) {
        const TProgressView::Row* run = model_.Row(row);
        // A row whose page could not be read replays nothing.
        if (!run)
            return;
        const int64_t id = run->Id;
        if (window_.OnReplay)
            Application->Dispatch([this, id] { window_.OnReplay(id); });
        // The space bar after the replay belongs to the game.
        parentWidget()->activateWindow();
    }

    void ReplayChosen() {
        if (const int chosen = ChosenRow(); chosen >= 0)
            Replay(chosen);
    }

    // Enter on the runs' table replays the chosen run, as 再生 does.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Return or keypad Enter with no modifier other than the keypad flag; any other key, or
        // Enter with Shift or Ctrl, goes on to the table.
        if (watched == table_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                ReplayChosen();
                // True keeps the table from also handling the key.
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void Export() {
        if (window_.OnExport)
            Application->Dispatch([this] { window_.OnExport(); });
    }

    // Joins the tab's own description with each child's description, one to a line, as assistive
    // tools would be given them.
    QString Accessible(int tab) const {
        const QWidget* page = tabs_->widget(tab);
        QString text = page->accessibleDescription();
        for (const QWidget* child : page->findChildren<QWidget*>())
            if (!child->accessibleDescription().isEmpty())
                text += child->accessibleDescription() + "\n";
        return text;
    }

    // Public so TProgressWindow can count and read rows through it.
    TRunsModel model_;

  private:
    void FillProgress(const TProgressView& view) {
        QChart* chart = progress_->chart();
        Clear(chart);
        FollowPalette(chart, *this);
        auto* run = new QLineSeries;
        auto* best = new QLineSeries;
        auto* average = new QLineSeries;
        auto* mistypes = new QLineSeries;
        run->setName(Text(kRunSeconds));
        best->setName(Text(kBest));
        average->setName(Text(kAverage));
        mistypes->setName(Text(kMistypes));
        // Each point's x is its moment in milliseconds since the epoch, as the date axis takes it.
        QList<QPointF> runs, bests, averages, misses;
        for (const TProgressView::Point& p : view.Points) {
            const auto x = static_cast<qreal>(p.At);
            runs.append({x, p.Run});
            bests.append({x, p.Best});
            averages.append({x, p.Average});
            misses.append({x, static_cast<qreal>(p.Mistypes)});
        }
        run->replace(runs);
        best->replace(bests);
        average->replace(averages);
        mistypes->replace(misses);
        auto* time = new QDateTimeAxis;
        time->setFormat("yyyy-MM-dd");
        auto* seconds = new QValueAxis;
        seconds->setTitleText(Text(kRunSeconds));
        auto* count = new QValueAxis;
        count->setTitleText(Text(kMistypes));
        count->setLabelFormat("%d");
        chart->addAxis(time, Qt::AlignBottom);
        chart->addAxis(seconds, Qt::AlignLeft);
        chart->addAxis(count, Qt::AlignRight);
        for (QLineSeries* series : {run, best, average, mistypes}) {
            chart->addSeries(series);
            series->attachAxis(time);
            // Mistypes go on the right-hand count axis; the three time series go on the left-hand
            // seconds axis.
            series->attachAxis(series == mistypes ? count : seconds);
        }
        if (!view.Points.empty()) {
            time->setRange(QDateTime::fromMSecsSinceEpoch(view.Points.front().At),
                           QDateTime::fromMSecsSinceEpoch(view.Points.back().At));
            // low starts at the first best and high at 0, then they spread to the lowest best and
            // the highest run. Bests down to 10 s and runs up to 20 s give a seconds axis from 9
            // to 21.
            double low = view.Points.front().Best, high = 0;
            int32_t most = 0;
            for (const TProgressView::Point& p : view.Points) {
                high = std::max(high, p.Run);
                low = std::min(low, p.Best);
                most = std::max(most, p.Mistypes);
            }
            seconds->setRange(std::max(0.0, low * 0.9), high * 1.05);
            // At least 1, so runs without mistypes still give the axis a range.
            count->setRange(0, std::max(most, 1));
            // Whole mistypes only, and hours where the runs lie within two days.
            count->setTickType(QValueAxis::TicksDynamic);
            count->setTickAnchor(0);
            // About five ticks: at most 23 mistypes give a step of 4, and fewer than 10 give steps
            // of 1.
            count->setTickInterval(std::max(1, most / 5));
            const int64_t span = view.Points.back().At - view.Points.front().At;
            // 86 400 000 ms is one day.
            time->setFormat(span < 2 * 86400000LL ? "MM-dd HH:mm" : "yyyy-MM-dd");
        }
        // The summary text becomes the chart's description, which Accessible collects.
        progress_->setAccessibleDescription(FromCp932(view.Summary));
    }

    void FillLetters(const TProgressView& view) {
        QChart* chart = letters_->chart();
        Clear(chart);
        FollowPalette(chart, *this);
        auto* recent = new QBarSet(Text(kRecent));
        auto* all = new QBarSet(Text(kAll));
        QStringList names;
        QString description;
        // 25 intervals; view.Recent, view.All and view.IntervalNames must each hold at least that
        // many.
        for (size_t i = 0; i < 25; ++i) {
            // A negative time means none and is drawn as a zero bar, while the description says
            // there is no time.
            recent->append(std::max(0.0, view.Recent[i]));
            all->append(std::max(0.0, view.All[i]));
            names.append(FromCp932(view.IntervalNames[i]));
            description += FromCp932(view.IntervalNames[i]) + ": " + Text(kRecent) + " " +
                           Seconds(view.Recent[i]) + ", " + Text(kAll) + " " +
                           Seconds(view.All[i]) + "\n";
        }
        auto* series = new QBarSeries;
        series->append(recent);
        series->append(all);
        chart->addSeries(series);
        auto* axis = new QBarCategoryAxis;
        axis->append(names);
        auto* seconds = new QValueAxis;
        seconds->setTitleText(Text(kRunSeconds));
        chart->addAxis(axis, Qt::AlignBottom);
        chart->addAxis(seconds, Qt::AlignLeft);
        series->attachAxis(axis);
        series->attachAxis(seconds);
        slowest_->setText(FromCp932(view.Slowest));
        letters_->setAccessibleDescription(description + FromCp932(view.Slowest));
    }

    void FillKeyboard(const TProgressView& view) {
        auto* grid = static_cast<QGridLayout*>(keyboard_->layout());
        // takeAt(0) until the grid is empty removes every key from the last fill, deleting both
        // the label and its layout item.
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // The longest reach sets the warm end of the colour scale.
        double slowest = 0;
        for (double reach : view.Reach)
            slowest = std::max(slowest, reach);
        QString description;
        for (size_t r = 0; r < view.KeyboardRows.size(); ++r) {
            // Rows without an indent start at column 0. Each key spans four grid columns, so an
            // indent of 2 shifts a row by half a key.
            const int indent = r < view.KeyboardIndents.size() ? view.KeyboardIndents[r] : 0;
            int column = indent;
            for (char letter : view.KeyboardRows[r]) {
                // Each letter must be 'A' to 'Z': it indexes Reach from 0.
                const double reach = view.Reach[static_cast<size_t>(letter - 'A')];
                auto* key = new QLabel(QString(QChar(letter)) + "\n" +
                                       (reach < 0 ? QString("-") : QString::number(reach, 'f', 3)));
                key->setAlignment(Qt::AlignCenter);
                key->setMinimumSize(48, 48);
                // From cool to warm as the key takes longer to reach.
                const float share =
                    reach < 0 || slowest <= 0 ? 0.0f : static_cast<float>(reach / slowest);
                // Hue runs from 0.33 for no time down to 0 for the slowest key, so half the
                // slowest reach gives hue 0.165.
                const QColor colour = QColor::fromHsvF(0.33f * (1 - share), 0.6f, 0.9f);
                key->setStyleSheet(
                    QString("background:%1;color:black;border:1px solid gray").arg(colour.name()));
                const QString said = QString(QChar(letter)) + ": " + Seconds(reach);
                key->setAccessibleName(said);
                key->setAccessibleDescription(said);
                description += said + "\n";
                grid->addWidget(key, static_cast<int>(r), column, 1, 4);
                column += 4;
            }
        }
        keyboard_->setAccessibleDescription(description);
    }

    void FillConfusions(const TProgressView& view) {
        QChart* chart = confusions_->chart();
        Clear(chart);
        FollowPalette(chart, *this);
        auto* counts = new QBarSet(Text(kMistypes));
        QStringList names;
        QString description;
        // Starts at 1, so an empty or all-zero list still gives the count axis a range.
        int64_t most = 1;
        for (const TProgressView::Confusion& c : view.Confusions) {
            counts->append(static_cast<qreal>(c.Count));
            names.append(FromCp932(c.Name));
            description += FromCp932(c.Name) + ": " + QString::number(c.Count) + "\n";
            most = std::max(most, c.Count);
        }
        auto* series = new QBarSeries;
        series->append(counts);
        chart->addSeries(series);
        auto* axis = new QBarCategoryAxis;
        axis->append(names);
        auto* number = new QValueAxis;
        number->setLabelFormat("%d");
        number->setRange(0, static_cast<qreal>(most));
        chart->addAxis(axis, Qt::AlignBottom);
        chart->addAxis(number, Qt::AlignLeft);
        series->attachAxis(axis);
        series->attachAxis(number);
        confusions_->setAccessibleDescription(description);
    }

    // The handle that owns this widget; its callbacks are read at each use, so they may be set
    // after construction.
    TProgressWindow& window_;
    QComboBox* players_;
    QTabWidget* tabs_;
    QChartView* progress_;
    QChartView* letters_;
    QLabel* slowest_;
    QWidget* keyboard_;
    QChartView* confusions_;
    QTableView* table_;
};

TProgressWindow::TProgressWindow(TForm& owner)
    : widget_(std::make_unique<TProgressWidget>(owner.Window(), *this)) {}

TProgressWindow::~TProgressWindow() = default;

void TProgressWindow::Show(const TProgressView& view) {
    // Filling first chooses the newest run; then the window is shown and brought to the front.
    widget_->Fill(view);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void TProgressWindow::Refresh(const TProgressView& view) {
    // Keeps the chosen run where the same runs are still shown; the window is neither shown nor
    // raised.
    widget_->Refill(view);
}

bool TProgressWindow::Visible() const {
    return widget_->isVisible();
}

void TProgressWindow::Close() {
    widget_->close();
}

std::string TProgressWindow::AccessibleText(int tab) const {
    return widget_->Accessible(tab).toStdString();
}

int TProgressWindow::RowCount() const {
    // Counts every run in the view, whether its page has been read or not.
    return widget_->model_.rowCount({});
}

std::vector<std::string> TProgressWindow::Players() const {
    return widget_->Players();
}

int TProgressWindow::ChosenRow() const {
    return widget_->ChosenRow();
}

void TProgressWindow::ChooseRow(int row) {
    widget_->ChooseRow(row);
}

int TProgressWindow::TopRow() const {
    return widget_->TopRow();
}

std::string TProgressWindow::Cell(int row, int column) const {
    // Goes through the model as the table would, so a cell in an unread page reads its page first.
    return widget_->model_.data(widget_->model_.index(row, column), Qt::DisplayRole)
        .toString()
        .toStdString();
}

void TProgressWindow::DrawNow() {
    // grab renders the widget into a pixmap, which lays it out and paints it at once; the picture
    // is thrown away.
    widget_->grab();
}

void TProgressWindow::Export() {
    widget_->Export();
}

void TProgressWindow::ReplayRow(int row) {
    widget_->Replay(row);
}
