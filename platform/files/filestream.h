#pragma once
// Files as streams of fixed byte counts. Opening and creating throw the
// platform's file errors; the checked reads and writes throw when fewer bytes
// moved than asked. Messages name the file as the caller gave it.
#include <cstdint>
#include <optional>
#include <string>

enum : uint16_t {
    fmOpenRead = 0x0000,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFFFF,
};

bool FileExists(const std::string& fileName);

// The file a name stands for, symbolic links followed (also to a target that
// does not exist yet): a replacement takes the target's place, the link stays.
std::string ResolvedFileName(const std::string& fileName);

class TFileStream {
  public:
    // fmOpenRead (with any share flag) opens an existing file read-only and
    // throws EFOpenError; fmCreate creates or empties it and throws EFCreateError.
    TFileStream(const std::string& fileName, uint16_t mode);
    virtual ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // The bytes that moved, fewer at the end of the file or on an error.
    int32_t Read(void* buffer, int32_t count);
    int32_t Write(const void* buffer, int32_t count);
    // All count bytes or EReadError / EWriteError.
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);

    int64_t Size() const;
    const std::string& FileName() const { return fileName_; }

  protected:
    struct THandle {
        int fd;
    };
    TFileStream(std::string fileName, THandle handle);
    // Puts what was written on the disk and closes the file; throws EWriteError.
    void FlushAndClose();

  private:
    std::string fileName_;
    int fd_;
    int lastError_ = 0; // of the last Read or Write that moved fewer bytes
};

// The whole of a regular file of at most maxBytes, or nullopt when it is
// larger: its size decides before anything is read, and a file that grows
// while it is read is refused too. Opens as fmOpenRead does (a FIFO or a
// device is refused without waiting) and throws EFOpenError.
std::optional<std::string> ReadSmallFile(const std::string& fileName, int32_t maxBytes);

// Writes a file anew so that it is replaced whole or not at all: the bytes go
// to a temporary file beside it, which takes the file's place only on Commit.
// Until then, and whenever a step fails, the file keeps its old content and
// the temporary file is removed. The temporary file has one fixed name, so a
// replacement killed half-way leaves nothing the next one does not reuse; the
// caller holds the file's TFileLock so that only one replacement uses it.
class TFileReplacement : public TFileStream {
  public:
    explicit TFileReplacement(const std::string& fileName); // EFCreateError
    ~TFileReplacement() override;

    // Flushes the temporary file to the disk and renames it over the file
    // (over a link's target); throws EWriteError or EFCreateError.
    void Commit();

  private:
    struct TTemporary {
        std::string target;
        std::string name;
        int fd;
    };
    static TTemporary CreateTemporary(const std::string& fileName);
    TFileReplacement(const std::string& fileName, TTemporary temporary);

    std::string target_;
    std::string tempName_;
    bool committed_ = false;
};

// An exclusive advisory lock over a read-modify-write of a file, held from
// construction to destruction. Two copies of the program, on one machine or
// on two over a network share, never interleave their updates. Reads alone
// need none: a replacement makes each file whole. Waits a bounded time for
// another holder, with a busy cursor; throws EFCreateError with the reason,
// or EAbort when SIGINT, SIGTERM or SIGHUP comes meanwhile.
class TFileLock {
  public:
    explicit TFileLock(const std::string& fileName);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

  private:
    std::string lockName_;
    int fd_ = -1;
};

// Tests: the operations that can be made to fail, as a full disk or a
// refused open would. A failing Read or Write moves half of its bytes.
enum class TFileOp { Open, Create, Read, Write, Flush, Rename, Lock };
// The operation of that kind after `skip` successful ones fails, once, with
// errnum as the system's reason (0: none given).
void FailNextFileOp(TFileOp op, int skip = 0, int errnum = 0);
void ClearFileFaults();
