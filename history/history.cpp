#include "history/history.h"

#include "history/runstore.h"
#include "history/texts.h"
#include "platform/forms/application.h"

THistory::THistory(std::string fileName, int busyTimeoutMs)
    : fileName_(std::move(fileName)), busyTimeoutMs_(busyTimeoutMs) {}

THistory::~THistory() {
    try {
        for (; !pending_.empty(); pending_.erase(pending_.begin()))
            Store().Append(pending_.front());
    } catch (const EStoreError&) {
        // Told already while the game ran; nothing more can be done now.
    }
}

void THistory::Keep(TRun run) {
    pending_.push_back(std::move(run));
}

void THistory::Flush() {
    if (pending_.empty())
        return;
    try {
        for (; !pending_.empty(); pending_.erase(pending_.begin()))
            Store().Append(pending_.front());
        told_ = TTrouble::None;
    } catch (const EStoreError& e) {
        // Opened again next time: a file SQLite could only open for reading
        // stays read only on this connection after the user has fixed it.
        store_.reset();
        // Ending on a signal: the last attempt on the way out writes them.
        if (e.Fault() == TStoreFault::Interrupted)
            return;
        Tell(e.Fault() == TStoreFault::NotADatabase ? TTrouble::Refused : TTrouble::Unwritable);
        return;
    }
    if (OnWritten)
        OnWritten();
}

std::optional<int64_t> THistory::CountRuns(const std::string& player) {
    int64_t kept = 0;
    for (const TRun& run : pending_)
        kept += run.Player == player;
    try {
        return Store().CountRuns(player) + kept;
    } catch (const EStoreError& e) {
        if (e.Fault() == TStoreFault::NotADatabase)
            return kept;
        return std::nullopt;
    }
}

TRunStore* THistory::Reader() {
    Flush();
    try {
        return &Store();
    } catch (const EStoreError& e) {
        if (e.Fault() != TStoreFault::Interrupted)
            Tell(e.Fault() == TStoreFault::NotADatabase ? TTrouble::Refused : TTrouble::Unwritable);
        return nullptr;
    }
}

bool THistory::DeletePlayer(const std::string& player) {
    try {
        Store().DeletePlayer(player);
    } catch (const EStoreError& e) {
        if (e.Fault() != TStoreFault::NotADatabase)
            return false;
    }
    std::erase_if(pending_, [&](const TRun& run) { return run.Player == player; });
    return true;
}

// Opened on first need, and again after a refusal: the user may have moved
// the file aside meanwhile.
TRunStore& THistory::Store() {
    if (!store_)
        store_ = std::make_unique<TRunStore>(fileName_, busyTimeoutMs_);
    return *store_;
}

void THistory::Tell(TTrouble trouble) {
    if (trouble == told_)
        return;
    told_ = trouble;
    Application->MessageBox(trouble == TTrouble::Refused ? HistoryRefusedText(fileName_)
                                                         : HistoryUnwritableText(fileName_),
                            HistoryCaption());
}
