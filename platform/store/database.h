#pragma once
// SQLite databases: the one place that calls the library. Every failure is an
// EStoreError that says what kind of trouble it was, so callers can tell a
// busy or full database from one that is not theirs.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

enum class TStoreFault {
    Busy,         // another copy holds the lock past the busy timeout
    ReadOnly,     // the file or its folder cannot be written
    Full,         // the disk is full or the file may grow no further
    NotADatabase, // damaged, or not a database at all
    CantOpen,     // missing where it must exist, or unreadable
    Io,           // any other failure of the file system
    Interrupted,  // a termination signal came while the event loop waited
    Other,
};

class EStoreError : public std::runtime_error {
  public:
    EStoreError(TStoreFault fault, const std::string& message)
        : std::runtime_error(message), fault_(fault) {}
    TStoreFault Fault() const { return fault_; }

  private:
    TStoreFault fault_;
};

class TDatabase;

// A prepared statement; parameters and columns count from 1 and 0 as in SQL.
class TStatement {
  public:
    TStatement(TStatement&& other) noexcept;
    TStatement& operator=(TStatement&&) = delete;
    ~TStatement();

    void Bind(int index, int64_t value);
    void BindBlob(int index, std::string_view bytes);
    // Runs the statement to its next row: false once it is done.
    bool Step();
    int64_t Integer(int column) const;
    double Real(int column) const;
    std::string Blob(int column) const;
    // Ready to run again with new parameters.
    void Reset();

  private:
    friend class TDatabase;
    TStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

// ReadOnly runs no statement that writes; a commit a crash left half done is
// still rolled back first, as any reader of the file does, when the file may
// be written.
enum class TOpenMode { ReadOnly, ReadWriteCreate };

class TDatabase {
  public:
    // Opens the file; creates an empty one in ReadWriteCreate mode when it is
    // missing. Opening writes nothing to an existing file. Other copies
    // holding the lock are waited for up to busyTimeoutMs. Only a regular
    // file is opened (a FIFO is refused without waiting on it), and none of
    // what a file may carry runs: no trigger, no view, no function of its
    // schema. A statement gives way (Interrupted) to a termination signal
    // the event loop has not seen yet.
    TDatabase(const std::string& fileName, TOpenMode mode, int busyTimeoutMs);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // Runs one or more statements that return no rows.
    void Execute(const std::string& sql);
    TStatement Prepare(const std::string& sql);
    // The first column of the first row of a query.
    int64_t QueryInteger(const std::string& sql);
    int64_t LastInsertId() const;

  private:
    sqlite3* db_ = nullptr;
};

// Raises the error for an SQLite result code; the message names the file.
[[noreturn]] void ThrowStoreError(sqlite3* db, int code);
