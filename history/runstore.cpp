#include "history/runstore.h"

#include <array>
#include <map>
#include <tuple>

namespace {

constexpr const char* kLetterColumns = "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z";

// The intervals of the runs a file holds already, counted in memory: grouping
// them in SQL sorts every interval of every run, ten times slower.
void CountIntervals(TDatabase& db) {
    std::map<std::string, std::array<std::map<int64_t, int64_t>, IntervalCount>> counts;
    TStatement select = db.Prepare(std::string("SELECT player, ") + kLetterColumns + " FROM runs");
    while (select.Step()) {
        auto& intervals = counts[select.Blob(0)];
        for (int i = 0; i < IntervalCount; ++i)
            ++intervals[static_cast<size_t>(i)][select.Integer(i + 2) - select.Integer(i + 1)];
    }
    TStatement insert =
        db.Prepare("INSERT INTO interval_counts(player, interval, ms, runs) VALUES(?,?,?,?)");
    for (const auto& [player, intervals] : counts)
        for (int i = 0; i < IntervalCount; ++i)
            for (const auto& [ms, runs] : intervals[static_cast<size_t>(i)]) {
                insert.BindBlob(1, player);
                insert.Bind(2, i);
                insert.Bind(3, ms);
                insert.Bind(4, runs);
                insert.Step();
                insert.Reset();
            }
}

struct TMigration {
    std::string Sql;
    void (*Then)(TDatabase&) = nullptr;
};

// Migration n takes a file from version n - 1 to version n.
const std::array<TMigration, HistorySchemaVersion> kMigrations = {{
    {std::string("CREATE TABLE runs(id INTEGER PRIMARY KEY, player BLOB NOT NULL,"
                 " finished_at INTEGER NOT NULL, mistypes INTEGER NOT NULL,"
                 " sound INTEGER NOT NULL, time_shown INTEGER NOT NULL, needle INTEGER NOT NULL") +
     ", a INTEGER NOT NULL, b INTEGER NOT NULL, c INTEGER NOT NULL, d INTEGER NOT NULL,"
     " e INTEGER NOT NULL, f INTEGER NOT NULL, g INTEGER NOT NULL, h INTEGER NOT NULL,"
     " i INTEGER NOT NULL, j INTEGER NOT NULL, k INTEGER NOT NULL, l INTEGER NOT NULL,"
     " m INTEGER NOT NULL, n INTEGER NOT NULL, o INTEGER NOT NULL, p INTEGER NOT NULL,"
     " q INTEGER NOT NULL, r INTEGER NOT NULL, s INTEGER NOT NULL, t INTEGER NOT NULL,"
     " u INTEGER NOT NULL, v INTEGER NOT NULL, w INTEGER NOT NULL, x INTEGER NOT NULL,"
     " y INTEGER NOT NULL, z INTEGER NOT NULL);"
     "CREATE TABLE mistypes(run INTEGER NOT NULL, expected INTEGER NOT NULL,"
     " pressed INTEGER NOT NULL, at_ms INTEGER NOT NULL);"},
    // A player's runs and a run's mistypes are found without reading them all.
    {"CREATE INDEX runs_by_player ON runs(player, finished_at);"
     "CREATE INDEX mistypes_by_run ON mistypes(run);"},
    // What the progress window shows of all a player's runs, kept as the runs
    // arrive so that opening it reads no more than a screenful: how often
    // each interval took each number of milliseconds, how often each key was
    // hit instead of each letter, and the time line in the player's index.
    {"CREATE TABLE interval_counts(player BLOB NOT NULL, interval INTEGER NOT NULL,"
     " ms INTEGER NOT NULL, runs INTEGER NOT NULL,"
     " PRIMARY KEY(player, interval, ms)) WITHOUT ROWID;"
     "CREATE TABLE confusion_counts(player BLOB NOT NULL, expected INTEGER NOT NULL,"
     " pressed INTEGER NOT NULL, mistypes INTEGER NOT NULL,"
     " PRIMARY KEY(player, expected, pressed)) WITHOUT ROWID;"
     "INSERT INTO confusion_counts SELECT player, expected, pressed, count(*)"
     " FROM mistypes JOIN runs ON runs.id = mistypes.run GROUP BY player, expected, pressed;"
     "DROP INDEX runs_by_player;"
     "CREATE INDEX runs_by_player ON runs(player, finished_at, id, z, mistypes);",
     CountIntervals},
}};

// Undoes an open transaction when a step of it fails.
class TTransaction {
  public:
    explicit TTransaction(TDatabase& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }
    ~TTransaction() {
        if (open_) {
            try {
                db_.Execute("ROLLBACK");
            } catch (const EStoreError&) {
                // SQLite has rolled back by itself after an I/O error.
            }
        }
    }
    void Commit() {
        db_.Execute("COMMIT");
        open_ = false;
    }

  private:
    TDatabase& db_;
    bool open_ = true;
};

// What sqlite_master says of one table or index, its SQL with the spaces
// between words made one.
using TSchemaEntry = std::tuple<std::string, std::string, std::string, std::string>;
using TSchema = std::vector<TSchemaEntry>;

std::string OneSpaced(const std::string& sql) {
    std::string text;
    for (char c : sql) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!space)
            text += c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

TSchema SchemaOf(TDatabase& db) {
    TStatement select =
        db.Prepare("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    TSchema schema;
    while (select.Step())
        schema.emplace_back(select.Blob(0), select.Blob(1), select.Blob(2),
                            OneSpaced(select.Blob(3)));
    return schema;
}

// The tables and indexes a file of each version holds, as the migrations make
// them: a file with anything else (a view, a trigger, a table of its own) is
// not the game's.
const TSchema& SchemaOfVersion(int64_t version) {
    static const std::array<TSchema, HistorySchemaVersion + 1> schemas = [] {
        std::array<TSchema, HistorySchemaVersion + 1> all;
        TDatabase db(":memory:", TOpenMode::ReadWriteCreate, 0);
        for (size_t v = 1; v < all.size(); ++v) {
            db.Execute(kMigrations[v - 1].Sql);
            if (kMigrations[v - 1].Then)
                kMigrations[v - 1].Then(db);
            all[v] = SchemaOf(db);
        }
        return all;
    }();
    return schemas[static_cast<size_t>(version)];
}

// Reads every page of every table and index once, each checked as it is
// read: a damaged page is found before a run is written beside it, at a
// tenth of the cost of PRAGMA quick_check.
void ReadEveryPage(TDatabase& db, const TSchema& schema) {
    for (const auto& [type, name, table, sql] : schema)
        db.QueryInteger("SELECT count(*) FROM \"" + table + "\"" +
                        (type == "index" ? " INDEXED BY \"" + name + "\"" : " NOT INDEXED"));
}

} // namespace

std::string IsMoment(const std::string& column) {
    return column + " BETWEEN 0 AND " + std::to_string(LatestMoment);
}

std::string IsCount(const std::string& column) {
    return column + " BETWEEN 0 AND " + std::to_string(LargestCount);
}

std::string RunFits() {
    std::string condition = IsMoment("finished_at") + " AND " + IsCount("mistypes");
    for (char letter = 'a'; letter <= 'z'; ++letter)
        condition += " AND " + IsCount(std::string(1, letter));
    return condition;
}

TRunStore::TRunStore(const std::string& fileName, int busyTimeoutMs, TOpenMode mode)
    : db_(fileName, mode, busyTimeoutMs) {
    CheckOwnership();
    if (mode == TOpenMode::ReadOnly)
        return;
    // A rollback journal, never WAL: the file may lie on a network share,
    // where WAL's shared memory does not work.
    db_.Execute("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    if (db_.QueryInteger("PRAGMA user_version") < HistorySchemaVersion)
        Migrate();
}

void TRunStore::CheckOwnership() {
    const int64_t id = db_.QueryInteger("PRAGMA application_id");
    const int64_t version = db_.QueryInteger("PRAGMA user_version");
    const int64_t objects = db_.QueryInteger("SELECT count(*) FROM sqlite_master");
    const bool empty = id == 0 && version == 0 && objects == 0;
    if (!empty && id != HistoryApplicationId)
        throw EStoreError(TStoreFault::NotADatabase, "not a history of this game");
    if (version < 0 || version > HistorySchemaVersion)
        throw EStoreError(TStoreFault::NotADatabase, "written by a later version");
    const TSchema& expected = SchemaOfVersion(version);
    if (SchemaOf(db_) != expected)
        throw EStoreError(TStoreFault::NotADatabase, "not the tables of this game's history");
    ReadEveryPage(db_, expected);
}

void TRunStore::Migrate() {
    TTransaction transaction(db_);
    // Another copy may have migrated while this one waited for the lock.
    const int64_t version = db_.QueryInteger("PRAGMA user_version");
    for (int64_t next = version + 1; next <= HistorySchemaVersion; ++next) {
        const TMigration& migration = kMigrations[static_cast<size_t>(next - 1)];
        db_.Execute(migration.Sql);
        if (migration.Then)
            migration.Then(db_);
    }
    db_.Execute("PRAGMA application_id=" + std::to_string(HistoryApplicationId) +
                "; PRAGMA user_version=" + std::to_string(HistorySchemaVersion));
    transaction.Commit();
}

void TRunStore::Append(const TRun& run) {
    TTransaction transaction(db_);
    TStatement insert = db_.Prepare(
        std::string("INSERT INTO runs(player, finished_at, mistypes, sound, time_shown, needle, ") +
        kLetterColumns + ") VALUES(?,?,?,?,?,?" +
        ",?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    insert.BindBlob(1, run.Player);
    insert.Bind(2, run.FinishedAt);
    insert.Bind(3, run.Mistypes);
    insert.Bind(4, run.SoundOn);
    insert.Bind(5, run.TimeOn);
    insert.Bind(6, run.NeedleOn);
    for (int i = 0; i < LetterCount; ++i)
        insert.Bind(7 + i, run.Times[i]);
    insert.Step();
    const int64_t id = db_.LastInsertId();

    TStatement mistype =
        db_.Prepare("INSERT INTO mistypes(run, expected, pressed, at_ms) VALUES(?,?,?,?)");
    for (const TMistypeEntry& entry : run.Mistakes) {
        mistype.Bind(1, id);
        mistype.Bind(2, entry.Expected);
        mistype.Bind(3, entry.Pressed);
        mistype.Bind(4, entry.AtMs);
        mistype.Step();
        mistype.Reset();
    }
    Count(run);
    transaction.Commit();
}

void TRunStore::Count(const TRun& run) {
    TStatement interval =
        db_.Prepare("INSERT INTO interval_counts(player, interval, ms, runs) VALUES(?,?,?,1)"
                    " ON CONFLICT DO UPDATE SET runs = runs + 1");
    for (int32_t i = 0; i < IntervalCount; ++i) {
        interval.BindBlob(1, run.Player);
        interval.Bind(2, i);
        interval.Bind(3, run.Times[i + 1] - run.Times[i]);
        interval.Step();
        interval.Reset();
    }
    TStatement confusion = db_.Prepare(
        "INSERT INTO confusion_counts(player, expected, pressed, mistypes) VALUES(?,?,?,1)"
        " ON CONFLICT DO UPDATE SET mistypes = mistypes + 1");
    for (const TMistypeEntry& entry : run.Mistakes) {
        confusion.BindBlob(1, run.Player);
        confusion.Bind(2, entry.Expected);
        confusion.Bind(3, entry.Pressed);
        confusion.Step();
        confusion.Reset();
    }
}

std::vector<TRun> TRunStore::Runs(const std::optional<std::string>& player) {
    TStatement select = db_.Prepare(
        std::string("SELECT id, player, finished_at, mistypes, sound, time_shown, needle, ") +
        kLetterColumns + " FROM runs WHERE " + (player ? "player = ? AND " : "") + RunFits() +
        " ORDER BY finished_at, id");
    if (player)
        select.BindBlob(1, *player);
    return Read(select);
}

std::optional<TRun> TRunStore::Run(int64_t id) {
    TStatement select = db_.Prepare(
        std::string("SELECT id, player, finished_at, mistypes, sound, time_shown, needle, ") +
        kLetterColumns + " FROM runs WHERE id = ? AND " + RunFits());
    select.Bind(1, id);
    std::vector<TRun> runs = Read(select);
    if (runs.empty())
        return std::nullopt;
    return std::move(runs.front());
}

std::vector<TRun> TRunStore::Read(TStatement& select) {
    TStatement mistypes = db_.Prepare(
        "SELECT expected, pressed, at_ms FROM mistypes WHERE run = ? AND " + IsCount("expected") +
        " AND " + IsCount("pressed") + " AND " + IsCount("at_ms") + " ORDER BY at_ms, rowid");

    std::vector<TRun> runs;
    while (select.Step()) {
        TRun run;
        run.Player = select.Blob(1);
        run.FinishedAt = select.Integer(2);
        run.Mistypes = static_cast<int32_t>(select.Integer(3));
        run.SoundOn = select.Integer(4) != 0;
        run.TimeOn = select.Integer(5) != 0;
        run.NeedleOn = select.Integer(6) != 0;
        for (int i = 0; i < LetterCount; ++i)
            run.Times[i] = static_cast<int32_t>(select.Integer(7 + i));
        mistypes.Bind(1, select.Integer(0));
        while (mistypes.Step())
            run.Mistakes.push_back({static_cast<int32_t>(mistypes.Integer(0)),
                                    static_cast<int32_t>(mistypes.Integer(1)),
                                    static_cast<int32_t>(mistypes.Integer(2))});
        mistypes.Reset();
        runs.push_back(std::move(run));
    }
    return runs;
}

int64_t TRunStore::CountRuns(const std::string& player) {
    // Every run has one A->B interval.
    TStatement count = db_.Prepare(
        "SELECT coalesce(sum(runs), 0) FROM interval_counts WHERE player = ? AND interval = 0"
        " AND runs > 0 AND " +
        IsCount("runs"));
    count.BindBlob(1, player);
    return count.Step() ? count.Integer(0) : 0;
}

void TRunStore::DeletePlayer(const std::string& player) {
    TTransaction transaction(db_);
    TStatement mistypes =
        db_.Prepare("DELETE FROM mistypes WHERE run IN (SELECT id FROM runs WHERE player = ?)");
    mistypes.BindBlob(1, player);
    mistypes.Step();
    TStatement runs = db_.Prepare("DELETE FROM runs WHERE player = ?");
    runs.BindBlob(1, player);
    runs.Step();
    for (const char* counts : {"interval_counts", "confusion_counts"}) {
        TStatement forget = db_.Prepare(std::string("DELETE FROM ") + counts + " WHERE player = ?");
        forget.BindBlob(1, player);
        forget.Step();
    }
    transaction.Commit();
}
