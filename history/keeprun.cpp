#include "game/ranking.h"
#include "history/history.h"
#include "history/texts.h"
#include "mainwin/mainwin.h"
#include "platform/forms/application.h"
#include "platform/time/wallclock.h"
#include "players/names.h"

void TMainWindow::NoteMistype(uint16_t key, uint32_t now) {
    Mistakes.push_back({65 + HitCount, key, TickDifference(now, HitTick[0])});
}

void TMainWindow::KeepRun() {
    TRun run;
    run.Player = std::string(NameOf(Player));
    run.FinishedAt = UtcMilliseconds();
    for (int32_t i = 0; i < 26; ++i)
        run.Times[i] = TickDifference(HitTick[i], HitTick[0]);
    run.Mistypes = MissCount;
    run.SoundOn = SoundOn;
    run.TimeOn = TimeOn;
    run.NeedleOn = NeedleOn;
    run.Mistakes = Mistakes;
    History->Keep(std::move(run));
}

TMainWindow::TDeletion TMainWindow::AskDeletion(const std::string& name) {
    // Deleting the player while the history is locked would leave his runs behind.
    const std::optional<int64_t> runs = History->CountRuns(name);
    if (!runs) {
        Application->MessageBox(HistoryNotDeletedText(name, History->FileName()), HistoryCaption());
        return TDeletion::Cancel;
    }
    if (*runs == 0)
        return TDeletion::PlayerOnly;
    return Application->AskYesNo(DeleteWithRunsQuestion(name, *runs), Application->Title, false)
               ? TDeletion::WithRuns
               : TDeletion::Cancel;
}

bool TMainWindow::DeleteRuns(const std::string& name) {
    if (History->DeletePlayer(name))
        return true;
    Application->MessageBox(HistoryNotDeletedText(name, History->FileName()), HistoryCaption());
    return false;
}
