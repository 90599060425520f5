#include "platform/files/datafolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/language/translate.h"
#include "platform/process/exception.h"
#include "platform/text/text.h"

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// File names are UTF-8 on Linux; the messages are code page 932.
std::string Shown(const fs::path& path) {
    return Utf8ToCp932(path.string()).value_or(path.string());
}

// `what` names the folder as "%1".
[[noreturn]] void FolderFailed(const fs::path& folder, const std::string& what, int errnum) {
    throw Exception(WithReason(Arg(what, Shown(folder)), errnum));
}

bool Older(const fs::path& copy, const fs::path& source) {
    std::error_code error;
    const auto copyTime = fs::last_write_time(copy, error);
    return error || copyTime < fs::last_write_time(source);
}

// Through a temporary file, so a copy started at the same time never reads half a file.
// A source missing from the installation leaves the copy as it is: the game
// reports a missing sound or help file itself when it needs one.
void Refresh(const fs::path& source, const fs::path& copy) {
    std::error_code missing;
    if (!fs::is_regular_file(source, missing) || !Older(copy, source))
        return;
    const fs::path temporary = copy.string() + ".new" + std::to_string(getpid());
    std::error_code error;
    if (fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error)) {
        fs::last_write_time(temporary, fs::last_write_time(source), error);
        if (!error)
            fs::rename(temporary, copy, error);
    } else if (!error) {
        error = std::make_error_code(std::errc::io_error);
    }
    if (error) {
        fs::remove(temporary);
        throw EFCreateError(Shown(copy), error.value());
    }
}

} // namespace

std::string UserDataHome() {
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return xdg; // a relative one would depend on where the game was started
    std::string home = Env("HOME");
    if (home.empty()) {
        const passwd* user = getpwuid(getuid());
        if (!user || !user->pw_dir || !*user->pw_dir)
            throw Exception(Tr("files", "ホームフォルダが見つかりません"));
        home = user->pw_dir;
    }
    return (fs::path(home) / ".local" / "share").string();
}

std::optional<std::string> BesideBinary(const std::string& relative) {
    std::error_code error;
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    fs::path folder = (binary.parent_path() / relative).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path(); // "dir/" from "dir/."
    if (!fs::is_directory(folder, error))
        return std::nullopt;
    return folder.string();
}

void EnterDataFolder(const std::string& folder, const std::string& assets,
                     const std::vector<std::string>& files) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder))
        FolderFailed(folder, Tr("files", "データフォルダ %1 を作成できません"),
                     error ? error.value() : ENOTDIR);
    // Another user's folder, a shared one reached by a link among them, would
    // show that user's players and take our files: the folder must be ours.
    struct stat owner {};
    if (stat(folder.c_str(), &owner) != 0)
        FolderFailed(folder, Tr("files", "データフォルダ %1 に移れません"), errno);
    if (owner.st_uid != geteuid())
        throw Exception(
            Arg(Tr("files", "データフォルダ %1 はほかのユーザーのものです"), Shown(folder)));
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        FolderFailed(folder, Tr("files", "データフォルダ %1 に書き込めません"), errno);
    for (const std::string& file : files)
        Refresh(fs::path(assets) / file, fs::path(folder) / file);
    if (chdir(folder.c_str()) != 0)
        FolderFailed(folder, Tr("files", "データフォルダ %1 に移れません"), errno);
}
