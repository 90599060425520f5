/*
 * Asks how a player should be deleted, and deletes his runs. AskDeletion counts the runs first and
 * asks only when there are some. DeleteRuns reports a failed delete with the same message as an
 * unreadable count.
 */
#include "history/deletion.h"

#include "history/history.h"
#include "history/texts.h"
#include "platform/forms/application.h"

TDeletion AskDeletion(THistory& history, const std::string& name) {
    // Deleting the player while the history is locked would leave his runs behind.
    const std::optional<int64_t> runs = history.CountRuns(name);
    if (!runs) {
        Application->MessageBox(HistoryNotDeletedText(name, history.FileName()), HistoryCaption());
        return TDeletion::Cancel;
    }
    // With no runs there is nothing to ask.
    if (*runs == 0)
        return TDeletion::PlayerOnly;
    return Application->AskYesNo(DeleteWithRunsQuestion(name, *runs), Application->Title, false)
               ? TDeletion::WithRuns
               : TDeletion::Cancel;
}

bool DeleteRuns(THistory& history, const std::string& name) {
    if (history.DeletePlayer(name))
        return true;
    Application->MessageBox(HistoryNotDeletedText(name, history.FileName()), HistoryCaption());
    return false;
}
