/*
 * Tests where the game keeps its data. UserDataHome follows the XDG rules and, without a usable
 * HOME, the password database. BesideBinary finds a folder next to the running program.
 * EnterDataFolder makes the data folder, copies in the assets and makes it the working folder. The
 * copy keeps the asset's time, replaces only a copy that is older, and leaves other files such as
 * the players file alone. A folder that cannot be made, or that belongs to another user, raises
 * Exception and leaves the working folder unchanged.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "platform/files/datafolder.h"
#include "platform/process/exception.h"
#include "platform/text/text.h"
#include "support/files/scratchfolder.h"

namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // Stores the previous value or its absence in old_, so that the destructor can restore it or
    // unset the variable again.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~ScopedEnv() { Set(old_); }

  private:
    void Set(const std::optional<std::string>& value) {
        // An empty optional unsets the variable, which is not the same as setting it to an empty
        // string.
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserDataHome, FollowsTheXdgRulesAndThePasswordDatabaseWithoutHome) {
    const std::string fromPasswd = std::string(getpwuid(getuid())->pw_dir) + "/.local/share";
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // A relative or empty XDG_DATA_HOME is ignored in favour of HOME. An unset or empty HOME falls
    // back to the home folder in the password database.
    const Case cases[] = {
        {"/data/xdg", "/home/taro", "/data/xdg"},
        {"relative/xdg", "/home/taro", "/home/taro/.local/share"},
        {"", "/home/taro", "/home/taro/.local/share"},
        {std::nullopt, "/home/taro", "/home/taro/.local/share"},
        {std::nullopt, std::nullopt, fromPasswd},
        {"relative", "", fromPasswd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserDataHome(), c.expected);
    }
}

TEST(BesideBinary, IsAFolderThatExistsNextToTheRunningProgram) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(BesideBinary("."), self.parent_path().string());
    // A folder that does not exist gives nullopt, not a path.
    EXPECT_EQ(BesideBinary("../no-such-folder/zorvik-vexo"), std::nullopt);
}

class DataFolderTest : public ::testing::Test {
  protected:
    // Keeps the working folder because EnterDataFolder changes it. The destructor goes back to it.
    DataFolderTest() : previous_(fs::current_path()) {
        fs::create_directories(dir_ / "assets");
        Write(dir_ / "assets" / "bomb.wav", "sound");
        Write(dir_ / "assets" / "Zrkvexo.hlp", "help");
    }
    ~DataFolderTest() override { fs::current_path(previous_); }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Enter(const fs::path& folder) {
        // Only the two named assets are copied from the assets folder.
        EnterDataFolder(folder.string(), (dir_ / "assets").string(), {"bomb.wav", "Zrkvexo.hlp"});
    }

    TScratchFolder scratch_{"zv-data"};
    // Declared after scratch_, so the scratch folder already exists when its path is read here.
    fs::path dir_ = scratch_.Path();
    fs::path previous_;
};

TEST_F(DataFolderTest, ANewFolderIsMadeGivenTheAssetsWithTheirTimesAndEntered) {
    const fs::path folder = dir_ / "home" / ".local" / "share" / "zorvik-vexo";
    // Missing parent folders are made too.
    Enter(folder);
    EXPECT_EQ(fs::current_path(), folder);
    for (const char* file : {"bomb.wav", "Zrkvexo.hlp"}) {
        EXPECT_EQ(Read(folder / file), Read(dir_ / "assets" / file)) << file;
        EXPECT_EQ(fs::last_write_time(folder / file), fs::last_write_time(dir_ / "assets" / file));
    }
}

TEST_F(DataFolderTest, AnOlderCopyIsReplacedANewerOneAndThePlayersFileKept) {
    const fs::path folder = dir_ / "zorvik-vexo";
    fs::create_directories(folder);
    const auto source = fs::last_write_time(dir_ / "assets" / "bomb.wav");
    Write(folder / "bomb.wav", "old");
    // One hour older than the asset, so it is replaced. The help copy is one hour newer, so it is
    // kept even though its content differs.
    fs::last_write_time(folder / "bomb.wav", source - std::chrono::hours(1));
    Write(folder / "Zrkvexo.hlp", "edited");
    fs::last_write_time(folder / "Zrkvexo.hlp", source + std::chrono::hours(1));
    Write(folder / "userdata.dat", "players");
    Enter(folder);
    EXPECT_EQ(Read(folder / "bomb.wav"), "sound");
    EXPECT_EQ(Read(folder / "Zrkvexo.hlp"), "edited");
    EXPECT_EQ(Read(folder / "userdata.dat"), "players");
    // Two assets plus the players file: three entries mean no temporary file from copying is left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3)
        << "no temporary file is left";
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReportedAndNotEntered) {
    // A plain file named share makes it impossible to create the folders below it.
    Write(dir_ / "share", "a file where the folder should be");
    const fs::path folder = dir_ / "share" / "zorvik-vexo";
    try {
        Enter(folder);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(Cp932ToUtf8(e.Message()),
                  "データフォルダ " + folder.string() +
                      " を作成できません（パスの途中にフォルダーでないものがあります）");
    }
    EXPECT_EQ(fs::current_path(), previous_);
}

// Another user's folder, shared with everybody (1777), whether named or reached
// through a link: refused before anything is copied in, and not entered.
TEST_F(DataFolderTest, AFolderOfAnotherUserIsReportedAndNotUsed) {
    // Only root can hand the folder to another owner.
    if (geteuid() != 0)
        GTEST_SKIP() << "the other user's folder is made as root";
    const fs::path shared = dir_ / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(chown(shared.c_str(), 65534, 65534), 0);
    // Sticky and writable by everyone, so only the ownership check can refuse it.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    fs::create_directory_symlink(shared, dir_ / "link");
    for (const fs::path& folder : {shared, dir_ / "link"}) {
        SCOPED_TRACE(folder);
        try {
            Enter(folder);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(Cp932ToUtf8(e.Message()),
                      "データフォルダ " + folder.string() + " はほかのユーザーのものです");
        }
        EXPECT_EQ(fs::current_path(), previous_);
        // Checked for both the folder and the link to it: nothing was copied into the folder
        // before the refusal.
        EXPECT_TRUE(fs::is_empty(shared));
    }
}

} // namespace
