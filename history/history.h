#pragma once
// The game's side of the runs kept: a run is kept in memory first and written
// when the file can take it, so a busy, full or read-only file loses nothing
// while the game goes on. Each kind of trouble is told once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/run.h"

class TRunStore;

// The history's file beside the players' file.
inline constexpr const char* HistoryFileName = "history.db";

class THistory {
  public:
    THistory(std::string fileName, int busyTimeoutMs = 2000);
    // A last quiet attempt at what is still kept.
    ~THistory();

    // Keeps the run in memory; Flush writes it.
    void Keep(TRun run);
    // Writes every run kept, oldest first; tells the user once what stopped it.
    void Flush();
    size_t Pending() const { return pending_.size(); }
    // Told when Flush has written runs, so what shows them can read again.
    std::function<void()> OnWritten;

    // Stored and kept runs of the player; only the kept ones when the file is
    // refused (none of the game's runs are in it); nullopt when it cannot be
    // read now.
    std::optional<int64_t> CountRuns(const std::string& player);
    // The store with every kept run written to it, for reading; nullptr (and
    // the user told) when it cannot be opened.
    TRunStore* Reader();
    // The store as it is open now, for reading more of what Reader gave,
    // without writing or telling anything; nullptr when it is not open.
    TRunStore* Opened() { return store_.get(); }
    // Forgets the player's runs, stored and kept; false, with nothing
    // forgotten, when the file cannot be written now.
    bool DeletePlayer(const std::string& player);
    const std::string& FileName() const { return fileName_; }

  private:
    enum class TTrouble { None, Refused, Unwritable };
    TRunStore& Store();
    void Tell(TTrouble trouble);

    std::string fileName_;
    int busyTimeoutMs_;
    std::unique_ptr<TRunStore> store_;
    std::vector<TRun> pending_;
    TTrouble told_ = TTrouble::None;
};
