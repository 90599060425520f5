#include "platform/store/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/process/signals.h"

namespace {

TStoreFault FaultOf(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TStoreFault::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return TStoreFault::ReadOnly;
    case SQLITE_FULL:
        return TStoreFault::Full;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return TStoreFault::NotADatabase;
    case SQLITE_CANTOPEN:
        return TStoreFault::CantOpen;
    case SQLITE_IOERR:
        return TStoreFault::Io;
    case SQLITE_INTERRUPT:
        return TStoreFault::Interrupted;
    default:
        return TStoreFault::Other;
    }
}

// The file and its journal, where they exist, must be regular files: SQLite
// would wait for ever on a FIFO. stat() itself never blocks.
void RequireRegularFiles(const std::string& fileName) {
    for (const std::string& path : {fileName, fileName + "-journal"}) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            throw EStoreError(TStoreFault::NotADatabase, path + ": not a regular file");
    }
}

// Called every thousand steps of a statement: the event loop cannot see the
// signal while a statement holds it up.
int GiveWayToSignal(void*) {
    return SignalWaiting() ? 1 : 0;
}

void Check(sqlite3* db, int code) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        ThrowStoreError(db, code);
}

} // namespace

void ThrowStoreError(sqlite3* db, int code) {
    std::string message = sqlite3_errstr(code);
    if (db) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file && *file)
            message = std::string(file) + ": " + sqlite3_errmsg(db);
    }
    throw EStoreError(FaultOf(code), message);
}

TStatement::TStatement(TStatement&& other) noexcept : db_(other.db_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

TStatement::~TStatement() {
    sqlite3_finalize(statement_);
}

void TStatement::Bind(int index, int64_t value) {
    Check(db_, sqlite3_bind_int64(statement_, index, value));
}

void TStatement::BindBlob(int index, std::string_view bytes) {
    Check(db_,
          sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
}

bool TStatement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    sqlite3_reset(statement_);
    ThrowStoreError(db_, code);
}

int64_t TStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double TStatement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string TStatement::Blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

void TStatement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

TDatabase::TDatabase(const std::string& fileName, TOpenMode mode, int busyTimeoutMs) {
    RequireRegularFiles(fileName);
    // Read only, the file is still opened for writing where it may be, so
    // that a crash's journal can be rolled back; query_only keeps the
    // statements from writing.
    const int flags = mode == TOpenMode::ReadOnly ? SQLITE_OPEN_READWRITE
                                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int code = sqlite3_open_v2(fileName.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw EStoreError(FaultOf(code), fileName + ": " + sqlite3_errstr(code));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // A file may have been written by anyone: what it holds is data only.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_progress_handler(db_, 1000, GiveWayToSignal, nullptr);
    // Every page read is checked whole, so a damaged one is found when read.
    Execute(std::string("PRAGMA cell_size_check=ON") +
            (mode == TOpenMode::ReadOnly ? "; PRAGMA query_only=ON" : ""));
}

TDatabase::~TDatabase() {
    sqlite3_close_v2(db_);
}

void TDatabase::Execute(const std::string& sql) {
    Check(db_, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr));
}

TStatement TDatabase::Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    Check(db_,
          sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr));
    return TStatement(db_, statement);
}

int64_t TDatabase::QueryInteger(const std::string& sql) {
    TStatement statement = Prepare(sql);
    return statement.Step() ? statement.Integer(0) : 0;
}

int64_t TDatabase::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}
