#pragma once
// The runs kept in an SQLite file. The schema carries its version in
// user_version and an application id of its own, so a file of another program
// is refused rather than changed, and a later release migrates older files.
#include <optional>
#include <string>
#include <vector>

#include "history/run.h"
#include "platform/store/database.h"

inline constexpr int32_t HistorySchemaVersion = 3;
inline constexpr int32_t HistoryApplicationId = 0x5A564858;

// SQL conditions that a column holds what a run can: a moment; a time or a
// count. Rows that fail them are not read.
std::string IsMoment(const std::string& column);
std::string IsCount(const std::string& column);
// The same of every column of a run.
std::string RunFits();

class TRunStore {
  public:
    // Opens the file, creating or migrating it as needed. A damaged file, one
    // of another program or of a later schema raises NotADatabase and is left
    // as it was. Read only, it neither creates nor migrates the file.
    TRunStore(const std::string& fileName, int busyTimeoutMs,
              TOpenMode mode = TOpenMode::ReadWriteCreate);

    // One transaction per run: all of it is kept, or nothing.
    void Append(const TRun& run);
    // Oldest first; only the player's when one is named. A row with values no
    // run can hold is left out.
    std::vector<TRun> Runs(const std::optional<std::string>& player);
    std::optional<TRun> Run(int64_t id);
    int64_t CountRuns(const std::string& player);
    // The player's runs and their mistypes, in one transaction.
    void DeletePlayer(const std::string& player);
    // For the aggregate queries of the progress window.
    TDatabase& Database() { return db_; }

  private:
    std::vector<TRun> Read(TStatement& select);
    // The player's kept counts, in the run's transaction.
    void Count(const TRun& run);
    void CheckOwnership();
    void Migrate();

    TDatabase db_;
};
