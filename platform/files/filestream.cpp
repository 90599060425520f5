#include "platform/files/filestream.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/language/translate.h"
#include "platform/process/busy.h"
#include "platform/process/exception.h"
#include "platform/text/text.h"

namespace {

struct TFault {
    int skip = -1;
    int errnum = 0;
};
constexpr int FileOpCount = 7;
TFault pendingFaults[FileOpCount];

// True when an injected fault strikes; errno then holds its reason.
bool Faulted(TFileOp op) {
    TFault& pending = pendingFaults[static_cast<int>(op)];
    if (pending.skip < 0 || pending.skip-- != 0)
        return false;
    errno = pending.errnum;
    return true;
}

EReadError ReadError(const std::string& fileName) {
    return EReadError(Arg(Tr("files", "ﾌｧｲﾙ %1 を読み込めません"), fileName));
}

EWriteError WriteError(const std::string& fileName, int errnum) {
    return EWriteError(WithReason(Arg(Tr("files", "ﾌｧｲﾙ %1 に書き込めません"), fileName), errnum));
}

int OpenForReading(const std::string& fileName) {
    if (Faulted(TFileOp::Open))
        throw EFOpenError(fileName);
    // Never waits: a FIFO or a device under the name is refused, not read.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError(fileName);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EFOpenError(fileName);
    }
    return fd;
}

int CreateForWriting(const std::string& fileName) {
    if (Faulted(TFileOp::Create))
        throw EFCreateError(fileName, errno);
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EFCreateError(fileName, errno);
    return fd;
}

int OpenByMode(const std::string& fileName, uint16_t mode) {
    if (mode == fmCreate)
        return CreateForWriting(fileName);
    if ((mode & 0x000F) == fmOpenRead)
        return OpenForReading(fileName);
    throw std::invalid_argument("unsupported file mode");
}

// The folder part of a name, with its slash; empty for a bare name.
std::string DirectoryOf(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// The temporary and lock files keep the permissions of the file they serve,
// so that whoever may write the file may also save it. Only for a file this
// call has just created: the permissions of an existing file are never changed.
void TakePermissionsOf(const std::string& fileName, int fd) {
    struct stat st {};
    if (stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        (void)fchmod(fd, st.st_mode & 07777);
}

// Makes a finished rename survive a crash. The file is already replaced, so a
// failure here changes nothing the next run would read.
void SyncDirectoryOf(const std::string& fileName) {
    const std::string dir = DirectoryOf(fileName).empty() ? "." : DirectoryOf(fileName);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)fsync(fd);
    ::close(fd);
}

// Earlier versions named each temporary file "<file>.<pid>.<serial>.tmp" and
// left it behind when killed. Those of processes that are gone are removed;
// a running earlier version keeps its own.
void RemoveOrphanedTemporaries(const std::string& target) {
    const std::string dir = DirectoryOf(target);
    const std::string prefix = target.substr(dir.size()) + ".";
    DIR* folder = opendir(dir.empty() ? "." : dir.c_str());
    if (!folder)
        return;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const auto dot = middle.find('.');
        const auto digits = [](const std::string& s) {
            return !s.empty() && s.size() < 10 &&
                   s.find_first_not_of("0123456789") == std::string::npos;
        };
        if (dot == std::string::npos || !digits(middle.substr(0, dot)) ||
            !digits(middle.substr(dot + 1)))
            continue;
        const auto pid = static_cast<pid_t>(std::stol(middle.substr(0, dot)));
        if (kill(pid, 0) != 0 && errno == ESRCH)
            ::unlink((dir + name).c_str());
    }
    closedir(folder);
}

// Why a name a save needs is taken by something the game did not leave there:
// the name, what it is, and what the user can do about it.
std::string InTheWay(const std::string& name, const struct stat& st) {
    std::string what;
    if (S_ISDIR(st.st_mode))
        what = Tr("files", "%1 はフォルダーです。別の場所へ移すか削除してください");
    else if (S_ISLNK(st.st_mode))
        what = Tr("files", "%1 はシンボリックリンクです。別の場所へ移すか削除してください");
    else if (!S_ISREG(st.st_mode))
        what = Tr("files", "%1 は通常のファイルではありません。別の場所へ移すか削除してください");
    else if (st.st_uid != geteuid())
        what = Tr("files", "%1 はほかのユーザーのファイルです。別の場所へ移すか削除してください");
    else
        what = Tr("files", "%1 はほかのファイルへのリンクです。別の場所へ移すか削除してください");
    return Arg(what, name);
}

// A regular file under the name is what a replacement killed half-way left,
// and goes; anything else there stays, and the save cannot go on.
void ClearLeftover(const std::string& fileName, const std::string& name) {
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0)
        return;
    if (!S_ISREG(st.st_mode))
        throw EFCreateError(fileName, InTheWay(name, st));
    ::unlink(name.c_str());
}

// A file marked read-only is kept as it is, even by a user who could replace it.
void RefuseWriteProtected(const std::string& fileName, const std::string& target) {
    struct stat st {};
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if ((st.st_mode & 0222) == 0 || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw EFCreateError(fileName, Tr("files", "ファイルは書き込み禁止になっています"));
}

} // namespace

bool FileExists(const std::string& fileName) {
    struct stat st {};
    return stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ResolvedFileName(const std::string& fileName) {
    std::string name = fileName;
    // As many links as the system itself follows before it gives up (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
        std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
        const ssize_t n = readlink(name.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return name;
        target.resize(static_cast<size_t>(n));
        name = target.front() == '/' ? target : DirectoryOf(name) + target;
    }
    return name;
}

TFileStream::TFileStream(const std::string& fileName, uint16_t mode)
    : TFileStream(fileName, THandle{OpenByMode(fileName, mode)}) {}

TFileStream::TFileStream(std::string fileName, THandle handle)
    : fileName_(std::move(fileName)), fd_(handle.fd) {}

TFileStream::~TFileStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// Moves count bytes through read(2) or write(2), on over short transfers and
// interruptions; gives how many moved. An injected fault moves half of them.
template <class Transfer> int32_t MoveBytes(Transfer transfer, int32_t count, bool faulted) {
    if (count <= 0)
        return 0;
    size_t wanted = static_cast<size_t>(count);
    if (faulted)
        wanted /= 2;
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = transfer(done, wanted - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int32_t>(done);
}

} // namespace

int32_t TFileStream::Read(void* buffer, int32_t count) {
    auto* bytes = static_cast<char*>(buffer);
    const bool faulted = count > 0 && Faulted(TFileOp::Read);
    const int injected = errno;
    errno = 0;
    const int32_t moved =
        MoveBytes([&](size_t at, size_t n) { return ::read(fd_, bytes + at, n); }, count, faulted);
    lastError_ = faulted ? injected : errno;
    return moved;
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    const bool faulted = count > 0 && Faulted(TFileOp::Write);
    const int injected = errno;
    errno = 0;
    const int32_t moved =
        MoveBytes([&](size_t at, size_t n) { return ::write(fd_, bytes + at, n); }, count, faulted);
    lastError_ = faulted ? injected : errno;
    return moved;
}

void TFileStream::ReadBuffer(void* buffer, int32_t count) {
    if (Read(buffer, count) != count)
        throw ReadError(fileName_);
}

void TFileStream::WriteBuffer(const void* buffer, int32_t count) {
    if (Write(buffer, count) != count)
        throw WriteError(fileName_, lastError_);
}

int64_t TFileStream::Size() const {
    struct stat st {};
    if (fstat(fd_, &st) != 0)
        throw ReadError(fileName_);
    return static_cast<int64_t>(st.st_size);
}

std::optional<std::string> ReadSmallFile(const std::string& fileName, int32_t maxBytes) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    const int64_t size = file.Size();
    if (size > maxBytes)
        return std::nullopt;
    // One byte more than it holds tells whether it grew meanwhile.
    std::string bytes(static_cast<size_t>(size) + 1, '\0');
    bytes.resize(static_cast<size_t>(file.Read(bytes.data(), static_cast<int32_t>(size) + 1)));
    if (bytes.size() > static_cast<size_t>(size))
        return std::nullopt;
    return bytes;
}

void TFileStream::FlushAndClose() {
    bool failed = Faulted(TFileOp::Flush) || fsync(fd_) != 0;
    int errnum = failed ? errno : 0;
    if (::close(fd_) != 0 && !failed) {
        failed = true;
        errnum = errno;
    }
    fd_ = -1;
    if (failed)
        throw WriteError(fileName_, errnum);
}

TFileReplacement::TFileReplacement(const std::string& fileName)
    : TFileReplacement(fileName, CreateTemporary(fileName)) {}

TFileReplacement::TFileReplacement(const std::string& fileName, TTemporary temporary)
    : TFileStream(fileName, THandle{temporary.fd}), target_(std::move(temporary.target)),
      tempName_(std::move(temporary.name)) {}

TFileReplacement::TTemporary TFileReplacement::CreateTemporary(const std::string& fileName) {
    if (Faulted(TFileOp::Create))
        throw EFCreateError(fileName, errno);
    std::string target = ResolvedFileName(fileName);
    RefuseWriteProtected(fileName, target);
    RemoveOrphanedTemporaries(target);
    std::string name = target + ".tmp";
    ClearLeftover(fileName, name);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EFCreateError(fileName, errno);
    TakePermissionsOf(target, fd);
    return {std::move(target), std::move(name), fd};
}

TFileReplacement::~TFileReplacement() {
    if (!committed_)
        ::unlink(tempName_.c_str());
}

void TFileReplacement::Commit() {
    FlushAndClose();
    if (Faulted(TFileOp::Rename) || ::rename(tempName_.c_str(), target_.c_str()) != 0)
        throw EFCreateError(FileName(), errno);
    committed_ = true;
    SyncDirectoryOf(target_);
}

namespace {

// Bounded, so that a copy stopped while it holds the lock cannot freeze another.
constexpr auto LockPatience = std::chrono::seconds(10);

enum class TLockResult { Taken, Held, Unsupported, Failed };

TLockResult TryLock(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // Locks of the open file description: never lost when some other
    // descriptor of the file closes, and they exclude each other within one
    // process too. Network file systems carry them like any record lock.
    if (fcntl(fd, F_OFD_SETLK, &whole) == 0)
        return TLockResult::Taken;
    if (errno == EINVAL && fcntl(fd, F_SETLK, &whole) == 0)
        return TLockResult::Taken;
    if (errno == EAGAIN || errno == EACCES)
        return TLockResult::Held;
    if (errno == ENOLCK || errno == EOPNOTSUPP)
        return TLockResult::Unsupported;
    return TLockResult::Failed;
}

// A lock file is taken only when it is one the game makes: a regular file of
// this user's with no other name. What a killed copy left is reused; anything
// else under the name stays as it is, and the save cannot go on. -1 when the
// name changed hands meanwhile: try again.
int OpenLockFile(const std::string& fileName, const std::string& lockName,
                 const std::string& target) {
    const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    struct stat st {};
    if (lstat(lockName.c_str(), &st) != 0) {
        if (errno != ENOENT)
            throw EFCreateError(fileName, errno);
        const int fd = ::open(lockName.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST)
            return -1; // another copy made it first
        if (fd < 0)
            throw EFCreateError(fileName, errno);
        TakePermissionsOf(target, fd);
        return fd;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink > 1)
        throw EFCreateError(fileName, InTheWay(lockName, st));
    const int fd = ::open(lockName.c_str(), flags);
    if (fd < 0 && errno == ENOENT)
        return -1; // its holder removed it as it let go
    if (fd < 0)
        throw EFCreateError(fileName, errno);
    // The name may have changed hands between the look and the open.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink > 1) {
        ::close(fd);
        throw EFCreateError(fileName, InTheWay(lockName, st));
    }
    return fd;
}

// The lock file still stands under its name: the holder before us removes it
// as it lets go, and whoever waited on the removed one must start again.
bool StillNamed(int fd, const std::string& name) {
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && stat(name.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

TFileLock::TFileLock(const std::string& fileName) {
    const std::string target = ResolvedFileName(fileName);
    lockName_ = target + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + LockPatience;
    auto pause = std::chrono::milliseconds(1);
    std::optional<TBusyCursor> busy;
    for (;;) {
        if (Faulted(TFileOp::Lock))
            throw EFCreateError(fileName, errno);
        const int fd = OpenLockFile(fileName, lockName_, target);
        const TLockResult result = fd < 0 ? TLockResult::Held : TryLock(fd);
        const int errnum = errno;
        // A file system without locks still saves, as it always did.
        if (result == TLockResult::Unsupported ||
            (result == TLockResult::Taken && StillNamed(fd, lockName_))) {
            fd_ = fd;
            return;
        }
        if (fd >= 0)
            ::close(fd);
        if (result == TLockResult::Failed)
            throw EFCreateError(fileName, errnum);
        if (result == TLockResult::Held) {
            // The event loop cannot see a signal, or the display's loss, while
            // we wait: either ends the wait, and the save, as the close box would.
            if (WaitAbandoned())
                throw EAbort();
            if (std::chrono::steady_clock::now() >= deadline)
                throw EFCreateError(fileName, Tr("files", "ほかのプログラムが使用中です"));
            if (!busy)
                busy.emplace();
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }
}

TFileLock::~TFileLock() {
    // Removed before it is let go, so nothing stays behind once saves end.
    ::unlink(lockName_.c_str());
    ::close(fd_);
}

void FailNextFileOp(TFileOp op, int skip, int errnum) {
    pendingFaults[static_cast<int>(op)] = {skip, errnum};
}

void ClearFileFaults() {
    for (TFault& pending : pendingFaults)
        pending = {};
}
