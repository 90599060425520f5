#include "platform/charts/progresswindow.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/figures.h"
#include "history/export.h"
#include "history/history.h"
#include "history/progress.h"
#include "history/runstore.h"
#include "history/texts.h"
#include "mainwin/mainwin.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/system/keyboardconfig.h"
#include "platform/text/text.h"
#include "platform/time/ticks.h"
#include "platform/time/wallclock.h"
#include "players/names.h"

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

void TMainWindow::mnProgressClick(TObject*) {
    ShowProgress(std::string(NameOf(Player)));
}

void TMainWindow::ShowProgress(const std::string& player) {
    TRunStore* store = History->Reader();
    if (!store)
        return;
    TProgressView view;
    try {
        view = ReadProgress(*store, player);
    } catch (const EStoreError& e) {
        // A signal ends the game: nothing to show, nothing to tell.
        if (e.Fault() != TStoreFault::Interrupted)
            throw;
        return;
    }
    if (!ProgressWindow) {
        ProgressWindow = std::make_unique<TProgressWindow>(*this);
        ProgressWindow->OnPlayerChosen = [this](int index) {
            // The choice as it was shown: a refresh may have shortened it since.
            if (index >= 0 && static_cast<size_t>(index) < ProgressPlayers.size())
                ShowProgress(ProgressPlayers[static_cast<size_t>(index)]);
        };
        ProgressWindow->OnReplay = [this](int64_t id) { ReplayRun(id); };
        ProgressWindow->OnExport = [this] { ExportShownRuns(); };
        History->OnWritten = [this] { RefreshProgress(); };
    }
    ProgressWindow->Show(view);
}

// An open window reads again what it shows once runs are written or a player
// deleted; a closed one costs nothing. A deleted player gives way to the first
// player left, and with no one left the window closes.
void TMainWindow::RefreshProgress(const std::string& deleted) {
    if (!ProgressWindow || !ProgressWindow->Visible())
        return;
    TRunStore* store = History->Opened();
    try {
        std::string player = ProgressPlayer;
        if (store && player == deleted) {
            const std::vector<std::string> left = PlayersWithRuns(*store);
            player = left.empty() ? std::string() : left.front();
        }
        if (!store || player.empty()) {
            ProgressWindow->Close();
            return;
        }
        ProgressWindow->Refresh(ReadProgress(*store, player));
    } catch (const EStoreError&) {
        // Shown as it was; opened again, the window reads the file afresh.
    }
}

// The player's runs as the window shows them, the player among the players
// with runs to choose from.
TProgressView TMainWindow::ReadProgress(TRunStore& store, const std::string& player) {
    std::vector<std::string> players = PlayersWithRuns(store);
    if (std::find(players.begin(), players.end(), player) == players.end())
        players.insert(players.begin(), player);
    const TProgress progress = LoadProgress(store, player, ChartPoints);
    // Only what was read whole: the choice and what it offers stay together.
    ProgressPlayers = players;
    ProgressPlayer = player;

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
    for (int32_t i = 0; i < 25; ++i) {
        view.IntervalNames[static_cast<size_t>(i)] = IntervalName(i);
        view.Recent[static_cast<size_t>(i)] = Seconds(progress.RecentMedian[i]);
        view.All[static_cast<size_t>(i)] = Seconds(progress.AllMedian[i]);
    }
    view.Slowest = SlowestText(progress);
    for (size_t i = 0; i < 26; ++i)
        view.Reach[i] = Seconds(progress.ReachMedian[i]);
    KeyboardOf(ReadKeyboardNames().layout, view);
    for (const TConfusion& c : progress.Confusions)
        view.Confusions.push_back({KeyName(c.Expected) + " > " + KeyName(c.Pressed), c.Count});
    view.RunCount = progress.RunCount;
    view.Runs = [this, player, lastId = progress.LastId](int64_t first, int64_t count) {
        std::vector<TProgressView::Row> rows;
        if (TRunStore* opened = History->Opened())
            try {
                for (const TRunRow& row : RunRows(*opened, player, lastId, first, count))
                    rows.push_back({row.Id, row.FinishedAt, row.RunMs, row.Mistypes});
            } catch (const EStoreError&) {
                // Rows that cannot be read now stay empty.
            }
        return rows;
    };
    view.Cells = [this](const TProgressView::Row& row) {
        const auto speed = KeysPerMinute(row.RunMs);
        return std::array<std::string, 4>{Moment(row.At), SecondsText(row.RunMs),
                                          std::to_string(row.Mistypes),
                                          speed ? SecondsText(*speed) : std::string(NoSpeedText)};
    };

    return view;
}

// The shown player's runs as the command line's export writes them.
void TMainWindow::ExportShownRuns() {
    const std::optional<std::string> file = AskSaveFileName(ExportCaption(), "runs.csv");
    if (!file)
        return;
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    std::ostringstream trouble;
    // A player without runs gets the header alone, as asked.
    if (!out ||
        ExportRuns(HistoryFileName, Cp932ToUtf8(ProgressPlayer), out, trouble) ==
            TExportResult::Failed ||
        !out.flush())
        Application->MessageBox(ExportFailedText(*file), HistoryCaption());
}

// The results screen of a kept run, as it follows a game: its own pace and
// colours, then the space bar starts the next game.
void TMainWindow::ReplayRun(int64_t id) {
    // The window stays open on the selection panel, where no game is shown.
    if (GameState == gsEntry)
        return;
    TRunStore* store = History->Reader();
    if (!store)
        return;
    const std::optional<TRun> run = store->Run(id);
    if (!run)
        return;
    const uint32_t now = GetTickCount();
    for (int32_t i = 0; i < 26; ++i) {
        HitTick[i] = now + static_cast<uint32_t>(run->Times[i]);
        LetterFrame[i] = 0;
    }
    HitCount = 26;
    MissCount = run->Mistypes;
    NewBest = false;
    NewRank = -1;
    RevealCount = 1;
    ResultRows = 0;
    RevealTick = now;
    LastStepTick = now;
    GameState = gsResults;
    ShowResultsText();
}
