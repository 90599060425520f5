#include "history/progressdisplay.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/figures.h"
#include "history/export.h"
#include "history/history.h"
#include "history/progress.h"
#include "history/runstore.h"
#include "history/texts.h"
#include "platform/charts/progresswindow.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/text/text.h"
#include "platform/time/wallclock.h"

namespace {

// As many points as a wide screen has pixels across the chart.
constexpr int32_t ChartPoints = 1000;

double Seconds(int32_t ms) {
    return ms == NoMedian ? -1.0 : ms / 1000.0;
}

// On the desktop's clock, in its time zone.
std::string Moment(int64_t ms) {
    const TLocalTime local = LocalTimeOf(ms);
    return RunMoment(local.Year, local.Month, local.Day, local.Hour, local.Minute);
}

// Where the letters sit: Japanese and US keyboards share the QWERTY rows.
void KeyboardOf(const std::string& layout, TProgressView& view) {
    if (layout == "fr" || layout == "be")
        view.KeyboardRows = {"AZERTYUIOP", "QSDFGHJKLM", "WXCVBN"};
    else if (layout == "de" || layout == "at" || layout == "ch" || layout == "cz" ||
             layout == "hu" || layout == "sk" || layout == "si" || layout == "hr")
        view.KeyboardRows = {"QWERTZUIOP", "ASDFGHJKL", "YXCVBNM"};
    else
        view.KeyboardRows = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    view.KeyboardIndents = {0, 1, 3};
}

} // namespace

TProgressDisplay::TProgressDisplay(TForm& owner, THistory& history,
                                   std::function<std::string()> keyboardLayout)
    : owner_(owner), history_(history), keyboardLayout_(std::move(keyboardLayout)) {}

TProgressDisplay::~TProgressDisplay() = default;

void TProgressDisplay::Show(const std::string& player) {
    TRunStore* store = history_.Reader();
    if (!store)
        return;
    TProgressView view;
    try {
        view = Read(*store, player);
    } catch (const EStoreError& e) {
        // A signal ends the game: nothing to show, nothing to tell.
        if (e.Fault() != TStoreFault::Interrupted)
            throw;
        return;
    }
    if (!window_) {
        window_ = std::make_unique<TProgressWindow>(owner_);
        window_->OnPlayerChosen = [this](const std::string& name) {
            // Only a player the choice offers now: one deleted since is gone.
            if (std::find(players_.begin(), players_.end(), name) != players_.end())
                Show(name);
        };
        window_->OnReplay = [this](int64_t id) {
            if (OnReplay)
                OnReplay(id);
        };
        window_->OnExport = [this] { ExportShownRuns(); };
        history_.OnWritten = [this] { Refresh(); };
    }
    window_->Show(view);
}

// An open window reads again what it shows once runs are written or a player
// deleted; a closed one costs nothing. A deleted player gives way to the first
// player left, and with no one left the window closes.
void TProgressDisplay::Refresh(const std::string& deleted) {
    if (!window_ || !window_->Visible())
        return;
    TRunStore* store = history_.Opened();
    try {
        std::string player = player_;
        if (store && player == deleted) {
            const std::vector<std::string> left = PlayersWithRuns(*store);
            player = left.empty() ? std::string() : left.front();
        }
        if (!store || player.empty()) {
            window_->Close();
            return;
        }
        window_->Refresh(Read(*store, player));
    } catch (const EStoreError&) {
        // Shown as it was; opened again, the window reads the file afresh.
    }
}

// The player's runs as the window shows them, the player among the players
// with runs to choose from.
TProgressView TProgressDisplay::Read(TRunStore& store, const std::string& player) {
    std::vector<std::string> players = PlayersWithRuns(store);
    if (std::find(players.begin(), players.end(), player) == players.end())
        players.insert(players.begin(), player);
    const TProgress progress = LoadProgress(store, player, ChartPoints);
    // Only what was read whole: the choice and what it offers stay together.
    players_ = players;
    player_ = player;

    TProgressView view;
    view.Players = players;
    view.CurrentPlayer =
        static_cast<int>(std::find(players.begin(), players.end(), player) - players.begin());
    for (const TProgressPoint& p : progress.Points)
        view.Points.push_back(
            {p.FinishedAt, p.RunMs / 1000.0, p.BestMs / 1000.0, p.AverageMs / 1000.0, p.Mistypes});
    if (!progress.Points.empty()) {
        const TProgressPoint& last = progress.Points.back();
        view.Summary =
            ProgressSummary(progress.RunCount, SecondsText(last.RunMs), SecondsText(last.BestMs),
                            SecondsText(static_cast<int32_t>(last.AverageMs)));
    }
    for (int32_t i = 0; i < IntervalCount; ++i) {
        view.IntervalNames[static_cast<size_t>(i)] = IntervalName(i);
        view.Recent[static_cast<size_t>(i)] = Seconds(progress.RecentMedian[i]);
        view.All[static_cast<size_t>(i)] = Seconds(progress.AllMedian[i]);
    }
    view.Slowest = SlowestText(progress);
    for (size_t i = 0; i < LetterCount; ++i)
        view.Reach[i] = Seconds(progress.ReachMedian[i]);
    KeyboardOf(keyboardLayout_(), view);
    for (const TConfusion& c : progress.Confusions)
        view.Confusions.push_back({KeyName(c.Expected) + " > " + KeyName(c.Pressed), c.Count});
    view.RunCount = progress.RunCount;
    view.Runs = [this, player, lastId = progress.LastId](int64_t first, int64_t count) {
        std::vector<TProgressView::Row> rows;
        if (TRunStore* opened = history_.Opened())
            try {
                for (const TRunRow& row : RunRows(*opened, player, lastId, first, count))
                    rows.push_back({row.Id, row.FinishedAt, row.RunMs, row.Mistypes});
            } catch (const EStoreError&) {
                // Rows that cannot be read now stay empty.
            }
        return rows;
    };
    view.Cells = [](const TProgressView::Row& row) {
        return std::array<std::string, 4>{Moment(row.At), SecondsText(row.RunMs),
                                          std::to_string(row.Mistypes), SpeedText(row.RunMs)};
    };

    return view;
}

// The shown player's runs as the command line's export writes them.
void TProgressDisplay::ExportShownRuns() {
    const std::optional<std::string> file = AskSaveFileName(ExportCaption(), "runs.csv");
    if (!file)
        return;
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    std::ostringstream trouble;
    // A player without runs gets the header alone, as asked.
    if (!out ||
        ExportRuns(HistoryFileName, Cp932ToUtf8(player_), out, trouble) == TExportResult::Failed ||
        !out.flush())
        Application->MessageBox(ExportFailedText(*file), HistoryCaption());
}
