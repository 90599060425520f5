/*
 * Tests a game's player data file through its main window: what the start reads, what loading,
 * saving and deleting a player read and write, and how each behaves on a missing, damaged, linked,
 * protected or unwritable file. The helpers build the expected file byte by byte: a little-endian
 * four-byte count, that many 148-byte player records, then ten ranking records, with Record
 * deriving every field from a seed. Each test writes a file into the fixture's directory, starts a
 * window on it through MakeWindow or StartWith, drives the player through Peer() or the menu, then
 * compares the file, the in-memory state, the other files in the directory and the boxes caught in
 * fakes.boxes. FailNextFileOp makes one file step fail, and the table-driven suites name their
 * cases through ByWhat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "mainwin/startup.h"
#include "platform/files/filestream.h"
#include "platform/forms/application.h"
#include "platform/process/exception.h"
#include "platform/text/text.h"
#include "players/defaults.h"
#include "players/playerfile.h"
#include "support/window_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A record whose every field tells it apart from the others: seed shows in the
// counts and in every stamp.
TPlayerRecord Record(std::string_view name, int32_t seed, uint8_t sound = 1, uint8_t time = 1,
                     uint8_t needle = 0) {
    // Zero-filling first leaves Name terminated and the pad zero; name must fit in Name, and at
    // its full size no zero remains.
    TPlayerRecord r = {};
    std::memcpy(r.Name, name.data(), name.size());
    r.PlayCount = seed;
    r.Misses = seed + 1;
    for (int32_t i = 0; i < 26; ++i)
        r.Ticks[i] = seed * 100000 + i * 997;
    r.SoundOn = sound;
    r.TimeOn = time;
    r.NeedleOn = needle;
    return r;
}

Bytes BytesOf(const TPlayerRecord& r) {
    // The struct's own bytes, pad included, are what the file holds; the checks for 1632-byte
    // files tie sizeof TPlayerRecord to 148.
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return Bytes(p, p + sizeof r);
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

Bytes CountBytes(int32_t n) {
    // Little-endian two's complement: 257 gives 01 01 00 00 and −1 gives FF FF FF FF, which lets
    // the damaged-file cases write negative counts.
    const auto u = static_cast<uint32_t>(n);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

std::vector<TPlayerRecord> StoredRanking() {
    // Entry i is named R<i> with seed 50 + i, so an entry out of place shows in its name, counts
    // and stamps.
    std::vector<TPlayerRecord> ranking;
    for (int32_t i = 0; i < 10; ++i)
        ranking.push_back(Record("R" + std::to_string(i), 50 + i));
    return ranking;
}

Bytes FileOf(const std::vector<TPlayerRecord>& players,
             const std::vector<TPlayerRecord>& ranking = StoredRanking()) {
    // Count, players, then the ranking, which defaults to StoredRanking(); one player makes 4 +
    // 148 + 1480 = 1632 bytes.
    Bytes out = CountBytes(static_cast<int32_t>(players.size()));
    for (const auto& p : players)
        Append(out, BytesOf(p));
    for (const auto& r : ranking)
        Append(out, BytesOf(r));
    return out;
}

// A default ranking entry, byte by byte as the file stores it.
Bytes DefaultEntryBytes() {
    // Everything not set stays zero, the pad at byte 147 included; the 26 four-byte stamps from
    // byte 40 run 0, 10000, and so on up to 250000, little-endian.
    Bytes entry(148, 0);
    std::memcpy(entry.data(), "no record", 9);
    for (uint32_t i = 0; i < 26; ++i) {
        const uint32_t t = i * 10000;
        for (uint32_t b = 0; b < 4; ++b)
            entry[40 + 4 * i + b] = static_cast<uint8_t>(t >> (8 * b));
    }
    entry[144] = 1;
    entry[145] = 1;
    entry[146] = 0;
    return entry;
}

std::vector<std::string> ListedNames(TMainWindow& w) {
    // Items come in list order, so comparisons check the order of the stored records as well as
    // their names.
    std::vector<std::string> names;
    for (int i = 0; i < w.PlayerList->Count(); ++i)
        names.push_back(w.PlayerList->Item(i));
    return names;
}

std::string Utf8Message(const std::exception& e) {
    // what() holds code page 932 text; converting it lets it be compared with the UTF-8 literals
    // in these tests.
    return Cp932ToUtf8(e.what());
}

// Shows a case of a table by its `what`, in the test's listing too.
template <class T>
requires requires(const T& c) {
    // The constraint keeps this overload to the case structs, which all have a `what`; gtest finds
    // PrintTo by argument lookup and prints that text instead of the struct's raw bytes.
    c.what;
}
void PrintTo(const T& c, std::ostream* os) {
    *os << c.what;
}

// Names each case of a table after its `what`.
struct ByWhat {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& p) const {
        // gtest takes only letters, digits and underscores in a test name, so "stored name is
        // replaced where it stands" becomes stored_name_is_replaced_where_it_stands; two cases
        // whose `what` differed only in other characters would get the same name.
        std::string name = p.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

class DataFileTest : public WindowTest {
  protected:
    // A window started on a file holding these players and StoredRanking().
    TMainWindow& StartWith(const std::vector<TPlayerRecord>& players) {
        // The file is written first because the window reads it while it is being made.
        WriteDataFile(FileOf(players));
        return MakeWindow();
    }

    // Writes the in-memory player directly, as if it had been played, without going through a
    // load.
    void SetPlayer(const TPlayerRecord& r) { Peer().Player() = r; }

    // Every file in the working directory but the ones the game itself keeps.
    std::vector<std::string> StrayFiles() const {
        std::vector<std::string> stray;
        // Folders count too, so one left beside the file shows up; most tests expect this list
        // empty, which means no lock or temporary file outlives a save or deletion.
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            if (entry.path().filename() != "userdata.dat")
                stray.push_back(entry.path().filename().string());
        return stray;
    }
};

// Without a file the start fills the ranking with ten default entries and writes nothing, so the
// file still does not exist afterwards.
TEST_F(DataFileTest, WithoutAFileStartsWithAnEmptyListAndTenDefaultEntriesAndCreatesNothing) {
    auto& w = MakeWindow();
    EXPECT_EQ(w.PlayerList->Count(), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(BytesOf(Peer().Ranking()[i]), DefaultEntryBytes()) << "place " << i;
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
}

TEST_F(DataFileTest, StartListsTheStoredNamesInFileOrderAndTakesTheStoredRanking) {
    auto stored = StoredRanking();
    stored[3].Pad = 0x77; // read as it lies, not interpreted
    // "left" lands after the zero that ends "R3", where no name comparison reads; the byte
    // comparison below shows the start keeps those bytes and the pad exactly.
    std::memcpy(stored[3].Name, "R3\0left", 7);
    WriteDataFile(FileOf({Record("Zed", 1), Record("", 2), Record("Amy", 3)}, stored));
    auto& w = MakeWindow();
    // The empty name is listed too: one row for each record, in the file's order.
    EXPECT_EQ(ListedNames(w), (std::vector<std::string>{"Zed", "", "Amy"}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(BytesOf(Peer().Ranking()[i]), BytesOf(stored[i])) << "place " << i;
    EXPECT_EQ(Peer().Player().Name[0], 0) << "the start chooses no player";
}

TEST_F(DataFileTest, ListsJapaneseNamesAsTheirCodePage932Bytes) {
    // Cp932 gives the bytes the file stores; the list shows those bytes unchanged, with no
    // conversion.
    const std::string name = Cp932("山田太郎");
    auto& w = StartWith({Record(name, 1)});
    EXPECT_EQ(ListedNames(w), std::vector<std::string>{name});
}

TEST_F(DataFileTest, FirstSaveWithoutAFileWritesOneRecordAndTheDefaultRanking) {
    MakeWindow();
    const TPlayerRecord player = Record("Kai", 7, 0, 1, 1);
    SetPlayer(player);
    Peer().SavePlayer();

    // 1632 = 4 + 148 + 10 × 148: the count, Kai, then the ranking, which is the default one
    // because there was no file to read at the start.
    Bytes expected = CountBytes(1);
    Append(expected, BytesOf(player));
    for (int i = 0; i < 10; ++i)
        Append(expected, DefaultEntryBytes());
    ASSERT_EQ(expected.size(), 1632u);
    EXPECT_EQ(ReadDataFile(), expected);
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

struct SaveCase {
    const char* what;
    std::vector<TPlayerRecord> stored;
    TPlayerRecord player;
    std::vector<TPlayerRecord> expected;
};

class SaveTest : public DataFileTest, public ::testing::WithParamInterface<SaveCase> {};

// Each expected list is compared together with StoredRanking(), which these saves write back
// unchanged.
TEST_P(SaveTest, ReplacesEveryMatchInPlaceOrAppendsLast) {
    const SaveCase& c = GetParam();
    StartWith(c.stored);
    SetPlayer(c.player);
    Peer().SavePlayer();
    EXPECT_EQ(ReadDataFile(), FileOf(c.expected));
}

TPlayerRecord WithLeftovers(TPlayerRecord r, std::string_view leftovers) {
    // Copies the bytes after the name's zero, with no zero of their own; strlen(r.Name) + 1 +
    // leftovers.size() must stay within Name. For "Ann" and "old", bytes 4 to 6 become "old".
    std::memcpy(r.Name + std::strlen(r.Name) + 1, leftovers.data(), leftovers.size());
    return r;
}

// Matching looks at names only up to their zero: "bob" and "Bob " are new players, other leftovers
// are not. A matched record is replaced whole, so "abc" overwrites "xyz"; every matching copy is
// replaced, and a name with no match is appended.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveTest,
    ::testing::Values(SaveCase{"stored name is replaced where it stands",
                               {Record("Ann", 1), Record("Bob", 2), Record("Cid", 3)},
                               Record("Bob", 9, 0, 0, 1),
                               {Record("Ann", 1), Record("Bob", 9, 0, 0, 1), Record("Cid", 3)}},
                      SaveCase{"new name goes last, the others untouched to the last byte",
                               {WithLeftovers(Record("Ann", 1), "old"), Record("Bob", 2)},
                               Record("Dee", 4),
                               {WithLeftovers(Record("Ann", 1), "old"), Record("Bob", 2),
                                Record("Dee", 4)}},
                      SaveCase{"first save of the empty name appends it",
                               {Record("Ann", 1)},
                               Record("", 0),
                               {Record("Ann", 1), Record("", 0)}},
                      SaveCase{"a stored empty name is replaced",
                               {Record("", 5), Record("Ann", 1)},
                               Record("", 0, 0, 0, 0),
                               {Record("", 0, 0, 0, 0), Record("Ann", 1)}},
                      SaveCase{"case makes another player",
                               {Record("Bob", 2)},
                               Record("bob", 3),
                               {Record("Bob", 2), Record("bob", 3)}},
                      SaveCase{"a trailing blank makes another player",
                               {Record("Bob", 2)},
                               Record("Bob ", 3),
                               {Record("Bob", 2), Record("Bob ", 3)}},
                      SaveCase{"leftovers after the name do not make another player",
                               {WithLeftovers(Record("Bob", 2), "xyz")},
                               WithLeftovers(Record("Bob", 3), "abc"),
                               {WithLeftovers(Record("Bob", 3), "abc")}},
                      SaveCase{"every stored copy of a name is replaced",
                               {Record("Ann", 1), Record("Bob", 2), Record("Ann", 3)},
                               Record("Ann", 8),
                               {Record("Ann", 8), Record("Bob", 2), Record("Ann", 8)}}),
    ByWhat());

// Only memory's entry 0 changes. Every Record spans 24925 from Ticks[0] to Ticks[25], so Ann 20
// ties with R0 to R9; the expected ranking keeps this copy's ten and drops the file's R0.
TEST_F(DataFileTest, SaveWritesTheRankingFromMemory) {
    StartWith({Record("Ann", 1)});
    Peer().Ranking()[0] = Record("Ann", 20);
    SetPlayer(Record("Ann", 2));
    Peer().SavePlayer();
    auto ranking = StoredRanking();
    ranking[0] = Record("Ann", 20);
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Ann", 2)}, ranking));
}

TEST_F(DataFileTest, WrittenRecordsCarryAZeroPadByte) {
    auto stored = Record("Ann", 1);
    stored.Pad = 0x5A;
    StartWith({stored});
    auto player = Record("Bob", 2);
    player.Pad = 0xA5;
    SetPlayer(player);
    Peer().SavePlayer();

    const Bytes file = ReadDataFile();
    // 1780 bytes: the count, Ann, Bob and ten ranking entries. Record k starts at 4 + 148k, and
    // its byte 147, the pad, must be zero even though memory and the file had it set.
    ASSERT_EQ(file.size(), 1484u + 2 * 148u);
    for (size_t record = 0; record < 12; ++record)
        EXPECT_EQ(file[4 + record * 148 + 147], 0) << "record " << record;
}

TEST_F(DataFileTest, ANameFillingAllOfNameIsCutTo31BytesAndNothingSpills) {
    MakeWindow();
    TPlayerRecord player = Record("", 6);
    // Every byte of Name is 'X'; the save writes 31 of them and a zero.
    std::memset(player.Name, 'X', sizeof player.Name);
    SetPlayer(player);
    Peer().SavePlayer();

    TPlayerRecord expected = player;
    expected.Name[31] = 0;
    const Bytes file = ReadDataFile();
    ASSERT_EQ(file.size(), 1632u);
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 152), BytesOf(expected));
    // Bytes 152 to 300, the first ranking entry, still hold the default entry, so nothing ran past
    // the player's record.
    EXPECT_EQ(Bytes(file.begin() + 152, file.begin() + 300), DefaultEntryBytes());
}

TEST_F(DataFileTest, AStoredNameWithoutItsZeroIsListedWithinItsRecord) {
    TPlayerRecord stored = Record("", 1);
    std::memset(stored.Name, 'Y', sizeof stored.Name);
    // The stored name fills its field with no zero; reading it must stop inside its own record,
    // and Ann must still be listed next.
    auto& w = StartWith({stored, Record("Ann", 2)});
    // As the record will be written back: 31 bytes and the zero.
    EXPECT_EQ(ListedNames(w), (std::vector<std::string>{std::string(31, 'Y'), "Ann"}));
}

TEST_F(DataFileTest, ASavedPlayerIsListedAtTheNextStart) {
    StartWith({Record("Ann", 1)});
    SetPlayer(Record("Bob", 2));
    Peer().SavePlayer();
    // A second window reads the file the first one wrote, so the new name follows Ann.
    auto& w = MakeWindow();
    EXPECT_EQ(ListedNames(w), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(DataFileTest, ExitSavesTheCurrentPlayerAndClosesTheWindow) {
    auto& w = StartWith({Record("Ann", 1)});
    bool closed = false;
    w.OnClosed = [&] { closed = true; };
    w.Show();
    SetPlayer(Record("Ann", 4, 0, 0, 1));
    // The exit saves before closing; OnClosed running and no box shown mean the save went through.
    w.mnEnd->Click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Ann", 4, 0, 0, 1)}));
    EXPECT_TRUE(fakes.boxes.empty());
}

TEST_F(DataFileTest, ExitBeforeAnyPlayerIsChosenStoresAnEmptyNamedRecord) {
    auto& w = StartWith({Record("Ann", 1)});
    w.mnEnd->Click();
    // No player was chosen, so the current record is still all zero and the exit appends it as an
    // empty-named record.
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Ann", 1), TPlayerRecord{}}));
}

struct LoadCase {
    const char* what;
    uint8_t sound, time, needle;
};

class LoadTest : public DataFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, MakesTheStoredRecordThePlayerAndItsOptionsTheWindows) {
    const LoadCase& c = GetParam();
    // Ann keeps Record's option defaults while Bob carries the case's, so loading the wrong record
    // would fail the checks.
    auto& w = StartWith({Record("Ann", 1), Record("Bob", 2, c.sound, c.time, c.needle)});
    Peer().LoadPlayer("Bob");
    EXPECT_EQ(BytesOf(Peer().Player()), BytesOf(Record("Bob", 2, c.sound, c.time, c.needle)));
    // Each option byte of the record sets both the peer's flag and the check of the matching menu
    // item.
    EXPECT_EQ(Peer().SoundOn(), c.sound != 0);
    EXPECT_EQ(Peer().TimeOn(), c.time != 0);
    EXPECT_EQ(Peer().NeedleOn(), c.needle != 0);
    EXPECT_EQ(w.mnSound->Checked(), c.sound != 0);
    EXPECT_EQ(w.mnShowTime->Checked(), c.time != 0);
    EXPECT_EQ(w.mnShowTimeN->Checked(), c.needle != 0);
    EXPECT_TRUE(fakes.boxes.empty());
}

// AsAtStart uses the same 1, 1, 0 that Record gives by default.
INSTANTIATE_TEST_SUITE_P(Options, LoadTest,
                         ::testing::Values(LoadCase{"AllOff", 0, 0, 0}, LoadCase{"AllOn", 1, 1, 1},
                                           LoadCase{"OnlyNeedle", 0, 0, 1},
                                           LoadCase{"AsAtStart", 1, 1, 0}),
                         ByWhat());

TEST_F(DataFileTest, LoadTakesTheFirstOfTwoEqualNames) {
    StartWith({Record("Ann", 1), Record("Ann", 2)});
    Peer().LoadPlayer("Ann");
    // PlayCount is the seed, so 1 means the search stopped at the first Ann.
    EXPECT_EQ(Peer().Player().PlayCount, 1);
}

TEST_F(DataFileTest, LoadOfANameNotStoredSaysSoAndChangesNothing) {
    auto& w = StartWith({Record("Ann", 1, 0, 0, 1)});
    // The click leaves the needle option on, so the window's state differs from the stored Ann (0,
    // 0, 1) in sound and time; a wrongly applied load would clear both.
    w.mnShowTimeN->Click();
    const TPlayerRecord before = Peer().Player();
    // Names compare with case, so "ann" is not found.
    Peer().LoadPlayer("ann");

    // Not finding the name is shown in one box with no icon instead of being raised; the player
    // and all three options stay as they were.
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), "プレイヤーデータが見つかりません");
    EXPECT_EQ(fakes.boxes[0].Utf8Caption(), "予想外のエラー");
    EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::None);
    EXPECT_EQ(BytesOf(Peer().Player()), BytesOf(before));
    EXPECT_TRUE(Peer().SoundOn());
    EXPECT_TRUE(Peer().TimeOn());
    EXPECT_TRUE(Peer().NeedleOn());
    EXPECT_TRUE(w.mnSound->Checked());
    EXPECT_TRUE(w.mnShowTime->Checked());
    EXPECT_TRUE(w.mnShowTimeN->Checked());
}

TEST_F(DataFileTest, LoadWithoutAFileRaisesTheOpenError) {
    MakeWindow();
    try {
        // With no file the load raises EFOpenError to its caller instead of showing a box, and it
        // does not create the file.
        Peer().LoadPlayer("Ann");
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は開けません");
    }
    EXPECT_TRUE(fakes.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
}

struct DeleteCase {
    const char* what;
    std::vector<TPlayerRecord> stored;
    const char* name;
    std::vector<TPlayerRecord> expected;
};

class DeleteTest : public DataFileTest, public ::testing::WithParamInterface<DeleteCase> {};

// Pad bytes and leftovers after the names: a deletion writes the ranking back as it was read.
std::vector<TPlayerRecord> RankingWithLeftovers() {
    auto ranking = StoredRanking();
    for (auto& entry : ranking) {
        entry = WithLeftovers(entry, "junk");
        entry.Pad = 0xEE;
    }
    ranking[9] = Record("Bob", 99); // a deleted player's entries stay
    return ranking;
}

TEST_P(DeleteTest, RemovesTheNameAndKeepsTheOthersInOrderAndTheRankingAsRead) {
    const DeleteCase& c = GetParam();
    // The ranking holds pads and leftovers; comparing whole bytes shows a deletion copies the
    // ranking as read, pads included, while a save writes pads as zero.
    WriteDataFile(FileOf(c.stored, RankingWithLeftovers()));
    MakeWindow();
    Peer().DeletePlayer(c.name);
    EXPECT_EQ(ReadDataFile(), FileOf(c.expected, RankingWithLeftovers()));
    // A deletion leaves no lock or temporary file either.
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

const std::vector<TPlayerRecord> ABC = {Record("Ann", 1), Record("Bob", 2), Record("Cid", 3)};

// Every record with the name goes, the empty name included; a name not stored rewrites the same
// table, and removing the only player leaves an empty one.
INSTANTIATE_TEST_SUITE_P(
    Places, DeleteTest,
    ::testing::Values(DeleteCase{"First", ABC, "Ann", {Record("Bob", 2), Record("Cid", 3)}},
                      DeleteCase{"Middle", ABC, "Bob", {Record("Ann", 1), Record("Cid", 3)}},
                      DeleteCase{"Last", ABC, "Cid", {Record("Ann", 1), Record("Bob", 2)}},
                      DeleteCase{"Only", {Record("Bob", 2)}, "Bob", {}},
                      DeleteCase{
                          "EmptyName", {Record("", 0), Record("Ann", 1)}, "", {Record("Ann", 1)}},
                      DeleteCase{"NoLongerStored", ABC, "Dee", ABC},
                      DeleteCase{"StoredTwice",
                                 {Record("Bob", 1), Record("Ann", 2), Record("Bob", 3)},
                                 "Bob",
                                 {Record("Ann", 2)}}),
    ByWhat());

TEST_F(DataFileTest, DeleteOnlyRecordLeavesTheCountZeroFollowedByTheRanking) {
    StartWith({Record("Bob", 2)});
    Peer().DeletePlayer("Bob");
    const Bytes file = ReadDataFile();
    // 1484 = 4 + 10 × 148: the count, now 0, then the ranking with no records between.
    ASSERT_EQ(file.size(), 1484u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), CountBytes(0));
}

TEST_F(DataFileTest, DeleteWhenTheFileIsGoneWritesNothing) {
    StartWith({Record("Bob", 2)});
    std::filesystem::remove(DataFile());
    // The file was removed after the start; the deletion, called directly, must neither throw nor
    // show a box nor create a new file.
    Peer().DeletePlayer("Bob");
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    EXPECT_TRUE(fakes.boxes.empty());
}

struct DamagedCase {
    const char* what;
    Bytes bytes;
};

Bytes WithCount(Bytes file, int32_t count) {
    // Only the four count bytes change, so the count no longer agrees with the records that
    // follow.
    const Bytes n = CountBytes(count);
    std::copy(n.begin(), n.end(), file.begin());
    return file;
}

Bytes Resized(Bytes file, size_t size) {
    // Growing pads with zero bytes; shrinking cuts from the end.
    file.resize(size, 0);
    return file;
}

std::vector<TPlayerRecord> Players(int32_t n) {
    std::vector<TPlayerRecord> players;
    // P<i> gets seed i, so every player differs in its counts and stamps; Players(256) ends with
    // P255.
    for (int32_t i = 0; i < n; ++i)
        players.push_back(Record("P" + std::to_string(i), i));
    return players;
}

std::vector<DamagedCase> DamagedFiles() {
    // two is 4 + 2 × 148 + 1480 = 1780 bytes. Each case breaks the rule that the size equals 4 +
    // 148 × count + 1480 with a count from 0 to 256: count 3 would need 2224 bytes, count 1 would
    // need 1632, and 257 is above the limit though all its records are there.
    const Bytes two = FileOf(Players(2));
    return {
        {"Empty", {}},
        {"CountCutShort", {1, 0}},
        {"NegativeCount", WithCount(two, -1)},
        {"CountOf257WithAllItsRecords", FileOf(Players(257))},
        {"OneByteShort", Resized(two, two.size() - 1)},
        {"OneByteLong", Resized(two, two.size() + 1)},
        {"CountAboveItsRecords", WithCount(two, 3)},
        {"CountBelowItsRecords", WithCount(two, 1)},
        {"NoRanking", Resized(two, 4 + 2 * 148)},
    };
}

class DamagedFileTest : public DataFileTest, public ::testing::WithParamInterface<DamagedCase> {
  protected:
    // Starts on a sound file, then the file is damaged from outside.
    void StartThenDamage() {
        StartWith({Record("P0", 0), Record("P1", 1)});
        // The window has already read the sound file, so the damage has to be found by the
        // operation's own read.
        WriteDataFile(GetParam().bytes);
    }

    template <class Operation> void ExpectRefused(Operation operation) {
        // A refused operation must leave the player, the file's bytes, the directory and the boxes
        // as they were; the error leaves as an exception.
        const TPlayerRecord before = Peer().Player();
        try {
            operation();
            FAIL() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は壊れています");
        }
        EXPECT_EQ(ReadDataFile(), GetParam().bytes);
        EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
        EXPECT_EQ(BytesOf(Peer().Player()), BytesOf(before));
        EXPECT_TRUE(fakes.boxes.empty());
    }
};

TEST_P(DamagedFileTest, StartUpRefusesIt) {
    WriteDataFile(GetParam().bytes);
    try {
        // The damage stops the window while it is being made, and the check after shows the failed
        // start leaves the file's bytes as they were.
        MakeWindow();
        FAIL() << "the window started";
    } catch (const Exception& e) {
        EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は壊れています");
    }
    EXPECT_EQ(ReadDataFile(), GetParam().bytes);
}

TEST_P(DamagedFileTest, SaveRefusesIt) {
    StartThenDamage();
    SetPlayer(Record("P1", 5));
    // P1 is stored, so even a replacement in place is refused.
    ExpectRefused([&] { Peer().SavePlayer(); });
}

TEST_P(DamagedFileTest, LoadRefusesIt) {
    StartThenDamage();
    ExpectRefused([&] { Peer().LoadPlayer("P0"); });
    // The refused load keeps the start's menu state: sound checked, needle not.
    EXPECT_TRUE(Window().mnSound->Checked());
    EXPECT_FALSE(Window().mnShowTimeN->Checked());
}

TEST_P(DamagedFileTest, DeleteRefusesIt) {
    StartThenDamage();
    ExpectRefused([&] { Peer().DeletePlayer("P0"); });
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(DamagedFiles()), ByWhat());

class StartUpDeathTest : public DataFileTest {
  protected:
    // Runs the whole start-up; true when it returned 1 (a failed start) after one error report.
    bool StartEndsWithTheReport(const std::string& utf8Text) {
        // argv[0] points at a writable copy of the name, and argv ends with a null pointer as a
        // real one does.
        char name[] = "zorvik-vexo";
        char* argv[] = {name, nullptr};
        const int rc = RunZorvikVexo(1, argv);
        return rc == 1 && fakes.boxes.size() == 1 && fakes.boxes[0].Utf8Text() == utf8Text &&
               fakes.boxes[0].Utf8Caption() == "Zorvik Vexo" &&
               fakes.boxes[0].icon == TBoxIcon::Error;
    }
};

TEST_F(StartUpDeathTest, ADamagedFileEndsTheStartWithTheErrorReport) {
    const Bytes damaged = WithCount(FileOf(Players(1)), -5);
    WriteDataFile(damaged);
    // EXPECT_EXIT runs the whole start in a child process, so its state does not reach the other
    // tests; failed checks in the child never reach the parent, hence the result goes back as the
    // exit code, and std::_Exit ends the child without destructors or exit handlers. The box text
    // is the exception text with a period added.
    EXPECT_EXIT(std::_Exit(StartEndsWithTheReport("ﾌｧｲﾙ userdata.dat は壊れています.") ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    // Back in the parent: the failed start left the damaged bytes as they were.
    EXPECT_EQ(ReadDataFile(), damaged);
}

TEST_F(DataFileTest, TheTableOf256TakesNoNewPlayer) {
    const std::vector<TPlayerRecord> full = Players(256);
    // before is kept to show the refused save wrote nothing.
    const Bytes before = FileOf(full);
    StartWith(full);
    SetPlayer(Record("P256", 1));
    try {
        Peer().SavePlayer();
        FAIL() << "saved a 257th player";
    } catch (const Exception& e) {
        // The refusal is an exception whose text gives the limit of 256.
        EXPECT_EQ(Utf8Message(e), "これ以上プレイヤーを登録できません（最大 256 人）");
    }
    EXPECT_EQ(ReadDataFile(), before);
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

TEST_F(DataFileTest, TheTableOf256StillSavesAStoredPlayer) {
    std::vector<TPlayerRecord> full = Players(256);
    StartWith(full);
    // P255 is already stored, so a full table still replaces it in place.
    SetPlayer(Record("P255", 1000));
    Peer().SavePlayer();
    full[255] = Record("P255", 1000);
    EXPECT_EQ(ReadDataFile(), FileOf(full));
}

struct FaultCase {
    const char* what;
    TFileOp op;
    // skip is how many of these steps succeed before one fails, and message is the platform text
    // the report must begin with.
    int skip;
    const char* message;
};

// Both are the platform's texts for userdata.dat; when the cause is known it follows in brackets.
const char* const CreateText = "ﾌｧｲﾙ userdata.dat を作成できません";
const char* const WriteText = "ﾌｧｲﾙ userdata.dat に書き込めません";

// Every save and deletion takes the lock, then writes the whole file in one
// write, of which a failure moves half.
std::vector<FaultCase> WriteFaults() {
    // Taking the lock, making the file and putting it in place report that the file cannot be
    // made; writing and flushing report that it cannot be written.
    return {
        {"TakingTheLock", TFileOp::Lock, 0, CreateText},
        {"CreatingTheFile", TFileOp::Create, 0, CreateText},
        {"WritingTheFile", TFileOp::Write, 0, WriteText},
        {"FlushingToTheDisk", TFileOp::Flush, 0, WriteText},
        {"PuttingItInPlace", TFileOp::Rename, 0, CreateText},
    };
}

class FailedWriteTest : public DataFileTest, public ::testing::WithParamInterface<FaultCase> {
  protected:
    void ExpectOldFileAndReport(const Bytes& before) {
        // Every failed step must leave the old bytes, no lock or temporary file, and one error box
        // whose text is the message plus a period.
        EXPECT_EQ(ReadDataFile(), before);
        EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
        ASSERT_EQ(fakes.boxes.size(), 1u);
        EXPECT_EQ(fakes.boxes[0].Utf8Text(), std::string(GetParam().message) + ".");
        EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::Error);
    }
};

TEST_P(FailedWriteTest, ExitKeepsTheOldFileReportsItAndStaysOpen) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1)};
    auto& w = StartWith(stored);
    bool closed = false;
    w.OnClosed = [&] { closed = true; };
    w.Show();
    SetPlayer(Record("Bob", 2));
    // The failure is set up after the start's read, so it hits the exit's save.
    FailNextFileOp(GetParam().op, GetParam().skip);
    w.mnEnd->Click();
    ExpectOldFileAndReport(FileOf(stored));
    // A failed exit save cancels the close: OnClosed never runs and the window stays visible.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w.Visible());
}

TEST_P(FailedWriteTest, DeleteKeepsTheOldFile) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1), Record("Bob", 2),
                                               Record("Cid", 3)};
    StartWith(stored);
    FailNextFileOp(GetParam().op, GetParam().skip);
    // The deletion runs through Application->Dispatch, and the test expects one error box
    // afterwards, so the failure must come out as that report.
    Application->Dispatch([&] { Peer().DeletePlayer("Cid"); });
    ExpectOldFileAndReport(FileOf(stored));
}

TEST_P(FailedWriteTest, FirstSaveLeavesNoFile) {
    MakeWindow();
    SetPlayer(Record("Ann", 1));
    FailNextFileOp(GetParam().op, GetParam().skip);
    // A failed first save creates no data file and leaves nothing beside it.
    Application->Dispatch([&] { Peer().SavePlayer(); });
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    ASSERT_EQ(fakes.boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedWriteTest, ::testing::ValuesIn(WriteFaults()), ByWhat());

struct ReasonCase {
    const char* what;
    TFileOp op;
    int errnum;
    const char* message;
};

std::vector<ReasonCase> Reasons() {
    // Each errno adds a known cause after its step's text; ENOTRECOVERABLE has none and falls back
    // to the system's strerror text.
    return {
        {"FullDisk", TFileOp::Write, ENOSPC,
         "ﾌｧｲﾙ userdata.dat に書き込めません（ディスクの空き容量が足りません）"},
        {"Quota", TFileOp::Flush, EDQUOT,
         "ﾌｧｲﾙ userdata.dat に書き込めません（ディスクの使用量の上限を超えています）"},
        {"NoPermission", TFileOp::Create, EACCES,
         "ﾌｧｲﾙ userdata.dat を作成できません（アクセスが拒否されました）"},
        {"NotPermitted", TFileOp::Lock, EPERM,
         "ﾌｧｲﾙ userdata.dat を作成できません（アクセスが拒否されました）"},
        {"ReadOnlyFileSystem", TFileOp::Rename, EROFS,
         "ﾌｧｲﾙ userdata.dat を作成できません（読み取り専用のファイルシステムです）"},
        {"InputOutputError", TFileOp::Flush, EIO,
         "ﾌｧｲﾙ userdata.dat に書き込めません（入出力エラーが発生しました）"},
        {"NameTooLong", TFileOp::Create, ENAMETOOLONG,
         "ﾌｧｲﾙ userdata.dat を作成できません（ファイル名が長すぎます）"},
        {"NotADirectory", TFileOp::Lock, ENOTDIR,
         "ﾌｧｲﾙ userdata.dat を作成できません（パスの途中にフォルダーでないものがあります）"},
        {"OtherCauseInTheSystemsWords", TFileOp::Create, ENOTRECOVERABLE, nullptr},
    };
}

class FailedWriteReasonTest : public DataFileTest,
                              public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(FailedWriteReasonTest, TheReportSaysWhyAfterThePlatformText) {
    const ReasonCase& c = GetParam();
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1)};
    auto& w = StartWith(stored);
    SetPlayer(Record("Bob", 2));
    // Fails the first such step with the case's errno.
    FailNextFileOp(c.op, 0, c.errnum);
    w.mnEnd->Click();
    EXPECT_EQ(ReadDataFile(), FileOf(stored));
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    ASSERT_EQ(fakes.boxes.size(), 1u);
    // The fallback text is built with the create text, so that case's op must stay one that
    // reports it, as Create does; the system's text follows a label saying it is a system error.
    const std::string expected = c.message
                                     ? std::string(c.message)
                                     : "ﾌｧｲﾙ userdata.dat を作成できません（システムのエラー：" +
                                           std::string(std::strerror(c.errnum)) + "）";
    // The box adds a period after the exception's text.
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), expected + ".");
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedWriteReasonTest, ::testing::ValuesIn(Reasons()), ByWhat());

TEST_F(DataFileTest, AWriteProtectedFileIsRefusedAndKeptAsItIs) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1)};
    auto& w = StartWith(stored);
    namespace fs = std::filesystem;
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Read-only for everyone: both the save and the deletion must refuse, keep the bytes and leave
    // the permissions as set.
    fs::permissions(DataFile(), readOnly);
    SetPlayer(Record("Bob", 2));
    w.mnEnd->Click();
    // The exit's save fails and leaves the window open; the deletion is dispatched, so its failure
    // becomes the second box.
    Application->Dispatch([&] { Peer().DeletePlayer("Ann"); });
    EXPECT_EQ(ReadDataFile(), FileOf(stored));
    EXPECT_EQ(fs::status(DataFile()).permissions(), readOnly);
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    // Both reports give the same cause, that the file is write-protected.
    ASSERT_EQ(fakes.boxes.size(), 2u);
    for (const ShownBox& box : fakes.boxes)
        EXPECT_EQ(box.Utf8Text(),
                  "ﾌｧｲﾙ userdata.dat を作成できません（ファイルは書き込み禁止になっています）.");
}

// What may stand under the names a save needs beside the file.
struct InTheWayCase {
    const char* what;
    // Builds the obstacle in the given directory before the save.
    void (*make)(const std::filesystem::path& dir);
    const char* reason; // after the platform's text
};

std::vector<InTheWayCase> ThingsInTheWay() {
    namespace fs = std::filesystem;
    // The temporary file is named userdata.dat.tmp and the lock userdata.dat.lock; a folder, a
    // symlink, a FIFO or a hard link to another file under either name stops the save, which names
    // what it found.
    return {
        {"AFolderAsTheTemporaryFile",
         [](const fs::path& dir) { fs::create_directory(dir / "userdata.dat.tmp"); },
         "userdata.dat.tmp はフォルダーです。別の場所へ移すか削除してください"},
        {"AFolderAsTheLock",
         [](const fs::path& dir) { fs::create_directory(dir / "userdata.dat.lock"); },
         "userdata.dat.lock はフォルダーです。別の場所へ移すか削除してください"},
        {"ALinkAsTheLock",
         [](const fs::path& dir) { fs::create_symlink("elsewhere", dir / "userdata.dat.lock"); },
         "userdata.dat.lock はシンボリックリンクです。別の場所へ移すか削除してください"},
        {"AFifoAsTheTemporaryFile",
         [](const fs::path& dir) {
             // ASSERT in a void lambda ends only the lambda, not the test.
             ASSERT_EQ(mkfifo((dir / "userdata.dat.tmp").c_str(), 0600), 0);
         },
         "userdata.dat.tmp は通常のファイルではありません。別の場所へ移すか削除してください"},
        {"AHardLinkAsTheLock",
         [](const fs::path& dir) {
             // The lock's name becomes a second link to a file only its owner may read and write;
             // the test checks afterwards that its permissions are unchanged.
             std::ofstream(dir / "secret") << "private";
             fs::permissions(dir / "secret", fs::perms::owner_read | fs::perms::owner_write);
             fs::create_hard_link(dir / "secret", dir / "userdata.dat.lock");
         },
         "userdata.dat.lock はほかのファイルへのリンクです。別の場所へ移すか削除してください"},
    };
}

class InTheWayTest : public DataFileTest, public ::testing::WithParamInterface<InTheWayCase> {};

TEST_P(InTheWayTest, ASaveNamesWhatIsInTheWayAndLeavesEverythingAsItWas) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1)};
    StartWith(stored);
    GetParam().make(Dir());
    // Sorted because directory order is not fixed; the save must leave exactly these entries.
    std::vector<std::string> before = StrayFiles();
    std::sort(before.begin(), before.end());
    SetPlayer(Record("Bob", 2));
    Application->Dispatch([&] { Peer().SavePlayer(); });
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(),
              "ﾌｧｲﾙ userdata.dat を作成できません（" + std::string(GetParam().reason) + "）.");
    EXPECT_EQ(ReadDataFile(), FileOf(stored));
    std::vector<std::string> after = StrayFiles();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    // Only the hard-link case makes secret.
    if (std::filesystem::exists(Dir() / "secret")) {
        EXPECT_EQ(std::filesystem::status(Dir() / "secret").permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, InTheWayTest, ::testing::ValuesIn(ThingsInTheWay()), ByWhat());

// Ranking entries by a name and a run time; the same pair makes the same bytes.
TPlayerRecord RankedRun(std::string_view name, int32_t ms) {
    // Every run has seed 7, so name and ms alone set the bytes; Ticks[25] − Ticks[0] is the run
    // time, e.g. RankedRun("a", 10) has 1000 and 1010.
    TPlayerRecord r = Record(name, 7);
    r.Ticks[0] = 1000;
    r.Ticks[25] = 1000 + ms;
    return r;
}

struct MergeCase {
    const char* what;
    std::vector<std::pair<const char*, int32_t>> memory; // this copy's ranking
    std::vector<std::pair<const char*, int32_t>> file;   // the ranking on disk
    std::vector<std::pair<const char*, int32_t>> merged;
};

std::vector<TPlayerRecord> Runs(const std::vector<std::pair<const char*, int32_t>>& runs) {
    // Turns (name, ms) pairs into ranking entries, keeping their order.
    std::vector<TPlayerRecord> out;
    for (const auto& [name, ms] : runs)
        out.push_back(RankedRun(name, ms));
    return out;
}

// Ten places: the given runs, then "no record" runs of 250 s.
std::vector<std::pair<const char*, int32_t>>
Places(std::vector<std::pair<const char*, int32_t>> runs) {
    // The filler entries are all equal, so the merges below treat them as one entry repeated.
    while (runs.size() < 10)
        runs.emplace_back("no record", 250000);
    return runs;
}

std::vector<MergeCase> Merges() {
    // The merge keeps each entry as often as the list that holds it more often, sorts by run time
    // with this copy's entries first among ties, and keeps ten. E.g. memory a 10, b 20 and eight
    // fillers against file x 5, a 10, b 20 and seven fillers gives x, a, b and eight fillers,
    // eleven, cut to x, a, b and seven fillers.
    return {
        {"TheSameRankingStaysAsItIs", Places({{"a", 10}, {"b", 20}}),
         Places({{"a", 10}, {"b", 20}}), Places({{"a", 10}, {"b", 20}})},
        {"ThisCopysNewRunOverTheOldFileIsWrittenAsInMemory",
         Places({{"a", 10}, {"n", 15}, {"b", 20}}), Places({{"a", 10}, {"b", 20}}),
         Places({{"a", 10}, {"n", 15}, {"b", 20}})},
        {"AnotherCopysRunIsKeptInItsPlace", Places({{"a", 10}, {"b", 20}}),
         Places({{"x", 5}, {"a", 10}, {"b", 20}}), Places({{"x", 5}, {"a", 10}, {"b", 20}})},
        {"RunsOfBothCopiesAreKept", Places({{"a", 10}, {"n", 30}}), Places({{"a", 10}, {"x", 20}}),
         Places({{"a", 10}, {"x", 20}, {"n", 30}})},
        {"AmongEqualTimesThisCopysEntriesComeFirst", Places({{"n", 20}}), Places({{"x", 20}}),
         Places({{"n", 20}, {"x", 20}})},
        {"AnEntryInBothIsKeptAsOftenAsInTheListHoldingItMore",
         Places({{"a", 10}, {"a", 10}, {"b", 20}}), Places({{"a", 10}, {"b", 20}, {"b", 20}}),
         Places({{"a", 10}, {"a", 10}, {"b", 20}, {"b", 20}})},
        {"TenFasterRunsPushAnotherCopysRunOut",
         {{"a", 1},
          {"b", 2},
          {"c", 3},
          {"d", 4},
          {"e", 5},
          {"f", 6},
          {"g", 7},
          {"h", 8},
          {"i", 9},
          {"j", 10}},
         Places({{"x", 11}}),
         {{"a", 1},
          {"b", 2},
          {"c", 3},
          {"d", 4},
          {"e", 5},
          {"f", 6},
          {"g", 7},
          {"h", 8},
          {"i", 9},
          {"j", 10}}},
        {"AnotherCopysFasterRunPushesTheTenthOut",
         {{"a", 1},
          {"b", 2},
          {"c", 3},
          {"d", 4},
          {"e", 5},
          {"f", 6},
          {"g", 7},
          {"h", 8},
          {"i", 9},
          {"j", 10}},
         Places({{"x", 4}}),
         {{"a", 1},
          {"b", 2},
          {"c", 3},
          {"d", 4},
          {"x", 4},
          {"e", 5},
          {"f", 6},
          {"g", 7},
          {"h", 8},
          {"i", 9}}},
    };
}

class MergeTest : public DataFileTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, SaveWritesTheRankingMergedWithTheStoredOneAndKeepsIt) {
    const MergeCase& c = GetParam();
    WriteDataFile(FileOf({Record("Ann", 1)}, Runs(c.file)));
    MakeWindow();
    const std::vector<TPlayerRecord> memory = Runs(c.memory);
    // The memory ranking is set after the start, so it differs from the one the window read.
    std::copy(memory.begin(), memory.end(), Peer().Ranking());
    SetPlayer(Record("Ann", 2));
    Peer().SavePlayer();
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Ann", 2)}, Runs(c.merged)));
    // After the save, memory holds the same merged ten as the file.
    for (int32_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(BytesOf(Peer().Ranking()[k]),
                  BytesOf(RankedRun(c.merged[k].first, c.merged[k].second)));
    }
}

INSTANTIATE_TEST_SUITE_P(Rankings, MergeTest, ::testing::ValuesIn(Merges()), ByWhat());

// Rankings as other programs write them: what a reader ignores may hold anything.
struct KeptRankingCase {
    const char* what;
    std::vector<TPlayerRecord> ranking;
};

std::vector<TPlayerRecord> EveryEntry(std::vector<TPlayerRecord> ranking,
                                      void (*change)(TPlayerRecord&)) {
    // Applies change to each of the ten entries of the copy.
    for (TPlayerRecord& entry : ranking)
        change(entry);
    return ranking;
}

// Ten runs of ten players, each slower than the one before.
std::vector<TPlayerRecord> TenRuns() {
    // names[k / 2] gives each name two neighbouring places, and 2972 + 100k makes each run 100 ms
    // slower: Taro at 2972 and 3072, Mia at 3772 and 3872. Two of the names are given as raw
    // bytes.
    std::vector<TPlayerRecord> ranking;
    const char* const names[] = {"Taro", "\x82\xCD\x82\xC8\x82\xB1", "Kenji",
                                 "\x82\xE4\x82\xA4\x82\xAB", "Mia"};
    for (int32_t k = 0; k < 10; ++k)
        ranking.push_back(RankedRun(names[k / 2], 2972 + 100 * k));
    return ranking;
}

std::vector<KeptRankingCase> KeptRankings() {
    // Each lambda changes only bytes a reader ignores: the pad, or what follows the name's zero.
    const auto padSet = [](TPlayerRecord& e) { e.Pad = 0xCC; };
    const auto leftovers = [](TPlayerRecord& e) { e = WithLeftovers(e, "old name"); };
    const auto both = [](TPlayerRecord& e) {
        e = WithLeftovers(e, "\xCC\xCC");
        e.Pad = 0xCC;
    };
    std::vector<TPlayerRecord> twice = TenRuns();
    // Entry 4 becomes entry 3 with another pad, so the two differ only in an ignored byte; both
    // must stay.
    twice[4] = twice[3];
    twice[4].Pad = 0xCC;
    return {
        {"PadSet", EveryEntry(TenRuns(), padSet)},
        {"LeftoversAfterTheName", EveryEntry(TenRuns(), leftovers)},
        {"Both", EveryEntry(TenRuns(), both)},
        {"DefaultEntries", std::vector<TPlayerRecord>(10, DefaultRankingEntry())},
        {"TheSameRunTwiceStaysTwice", twice},
    };
}

class KeptRankingTest : public DataFileTest,
                        public ::testing::WithParamInterface<KeptRankingCase> {};

TEST_P(KeptRankingTest, OneSaveWritesTheSameTenEntriesBack) {
    const KeptRankingCase& c = GetParam();
    WriteDataFile(FileOf({Record("Ann", 1)}, c.ranking));
    MakeWindow();
    SetPlayer(Record("Bob", 2)); // a new player, as a registration saves it
    Peer().SavePlayer();
    // The expected entries are AsStored of the file's, in the same ten places, for both the file
    // and memory.
    std::vector<TPlayerRecord> expected;
    for (const TPlayerRecord& entry : c.ranking)
        expected.push_back(AsStored(entry));
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Ann", 1), Record("Bob", 2)}, expected));
    for (int32_t k = 0; k < 10; ++k)
        EXPECT_EQ(BytesOf(Peer().Ranking()[k]), BytesOf(expected[k])) << "place " << k;
}

INSTANTIATE_TEST_SUITE_P(Files, KeptRankingTest, ::testing::ValuesIn(KeptRankings()), ByWhat());

TEST_F(DataFileTest, ALinkedFileStaysALinkAndItsTargetIsReplaced) {
    std::filesystem::create_directory(Dir() / "kept");
    const auto target = Dir() / "kept" / "scores.dat";
    {
        const Bytes bytes = FileOf({Record("Ann", 1)});
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // A relative link to kept/scores.dat; the save and the deletion must replace the target's
    // content and keep the link and its text.
    std::filesystem::create_symlink("kept/scores.dat", DataFile());
    MakeWindow();

    SetPlayer(Record("Bob", 2));
    Peer().SavePlayer();
    Peer().DeletePlayer("Ann");

    ASSERT_TRUE(std::filesystem::is_symlink(DataFile()));
    EXPECT_EQ(std::filesystem::read_symlink(DataFile()), "kept/scores.dat");
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Bob", 2)}));
    // kept is the only stray, the folder holding the target, and scores.dat has nothing left
    // beside it.
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{"kept"});
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(Dir() / "kept"))
        kept.push_back(entry.path().filename().string());
    EXPECT_EQ(kept, std::vector<std::string>{"scores.dat"});
}

TEST_F(DataFileTest, SaveRemovesTemporaryFilesOfEarlierVersionsWhoseProcessIsGone) {
    StartWith({Record("Ann", 1)});
    const std::string gone = "userdata.dat.999999999.3.tmp"; // above any process id
    // This process's id marks a running process, so that file stays, as does a name outside the
    // pid pattern.
    const std::string running = "userdata.dat." + std::to_string(getpid()) + ".0.tmp";
    const std::string other = "userdata.dat.backup.tmp";
    for (const std::string& name : {gone, running, other})
        std::ofstream(Dir() / name) << "half";
    SetPlayer(Record("Bob", 2));
    Peer().SavePlayer();
    std::vector<std::string> stray = StrayFiles();
    std::sort(stray.begin(), stray.end());
    // Only the file of the process that is not running has been removed.
    EXPECT_EQ(stray, (std::vector<std::string>{running, other}));
}

TEST_F(DataFileTest, SaveThatCannotOpenTheFileWritesNothing) {
    const Bytes before = FileOf({Record("Ann", 1)});
    StartWith({Record("Ann", 1)});
    SetPlayer(Record("Bob", 2));
    // Opening fails before anything is written, so the save throws EFOpenError and leaves no lock
    // or temporary file.
    FailNextFileOp(TFileOp::Open);
    EXPECT_THROW(Peer().SavePlayer(), EFOpenError);
    EXPECT_EQ(ReadDataFile(), before);
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

TEST_F(DataFileTest, AShortReadStopsTheOperationBeforeAnythingChanges) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1), Record("Bob", 2, 0, 0, 1)};
    const Bytes before = FileOf(stored);
    auto& w = StartWith(stored);
    SetPlayer(Record("Ann", 5));

    FailNextFileOp(TFileOp::Read); // saves read the whole file at once
    EXPECT_THROW(Peer().SavePlayer(), EReadError);
    FailNextFileOp(TFileOp::Read, 2); // the count, Ann, then Bob comes short
    EXPECT_THROW(Peer().LoadPlayer("Bob"), EReadError);
    FailNextFileOp(TFileOp::Read); // and so do deletions
    EXPECT_THROW(Peer().DeletePlayer("Ann"), EReadError);

    // None of the three changed the file; the player is still the one set, and sound stays checked
    // though Bob's record has it off.
    EXPECT_EQ(ReadDataFile(), before);
    EXPECT_EQ(BytesOf(Peer().Player()), BytesOf(Record("Ann", 5)));
    EXPECT_TRUE(w.mnSound->Checked());
}

TEST_F(DataFileTest, AFifoAsTheDataFileEndsTheStartAtOnce) {
    ASSERT_EQ(mkfifo(DataFile().c_str(), 0600), 0);
    // A writer with a count in the pipe: a reader that took the FIFO for a file
    // would get on as far as the length check instead of hanging here.
    const int writer = ::open(DataFile().c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "\0\0\0\0", 4), 4);
    try {
        // A FIFO as the data file must fail with the open error; any other exception is recorded
        // as a failure instead of ending the run.
        MakeWindow();
        ADD_FAILURE() << "the window started";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は開けません");
    } catch (const std::exception& e) {
        ADD_FAILURE() << Utf8Message(e);
    }
    ::close(writer);
}

TEST_F(DataFileTest, AFileThatCannotBeOpenedEndsTheStart) {
    WriteDataFile(FileOf({Record("Ann", 1)}));
    // A file that exists but cannot be opened stops the start with EFOpenError.
    FailNextFileOp(TFileOp::Open);
    try {
        MakeWindow();
        FAIL() << "the window started";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は開けません");
    }
}

} // namespace
