// The data file written: the first save, saves over a file, the exit, a full table, links.
#include "support/players/datafile.h"

namespace datafile_tests {

// The first save writes the whole file: the count, this one record and the ten default ranking
// entries the window has held since its start.
TEST_F(DataFileTest, FirstSaveWithoutAFileWritesOneRecordAndTheDefaultRanking) {
    MakeWindow();
    const TPlayerRecord player = Record("Kai", 7, 0, 1, 1);
    SetPlayer(player);
    Peer().SavePlayer();

    // 4 bytes for the count, 148 for Kai and 10 × 148 for the ranking give 4 + 148 + 1480 = 1632.
    Bytes expected = CountBytes(1);
    Append(expected, BytesOf(player));
    for (int i = 0; i < 10; ++i)
        Append(expected, DefaultEntryBytes());
    ASSERT_EQ(expected.size(), 1632u);
    EXPECT_EQ(ReadDataFile(), expected);
    // A successful save leaves no lock or temporary file beside the data file.
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

struct SaveCase {
    const char* what;
    std::vector<TPlayerRecord> stored;
    TPlayerRecord player;
    std::vector<TPlayerRecord> expected;
};

class SaveTest : public DataFileTest, public ::testing::WithParamInterface<SaveCase> {};

// Each case starts on its list with StoredRanking(), so the compared bytes can only differ in the
// player table.
TEST_P(SaveTest, ReplacesEveryMatchInPlaceOrAppendsLast) {
    const SaveCase& c = GetParam();
    StartWith(c.stored);
    SetPlayer(c.player);
    Peer().SavePlayer();
    EXPECT_EQ(ReadDataFile(), FileOf(c.expected));
}

// Names match byte for byte up to their zero: a change of case or a trailing blank makes a new
// name, bytes after the zero do not. A match is overwritten with the whole record, so "abc"
// replaces "xyz", and every matching copy is overwritten; a name with no match goes after the last
// record.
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

// Only the in-memory entry 0 changes; the expected file holds the ranking exactly as it stands in
// memory, not the R0 the file had.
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
    // The stored record gets a nonzero pad, and the current player below gets another one.
    stored.Pad = 0x5A;
    StartWith({stored});
    auto player = Record("Bob", 2);
    player.Pad = 0xA5;
    SetPlayer(player);
    Peer().SavePlayer();

    const Bytes file = ReadDataFile();
    ASSERT_EQ(file.size(), 1484u + 2 * 148u);
    // 1484 + 2 × 148 = 1780 bytes: the count, Ann, Bob and ten ranking entries. Record k starts at
    // 4 + 148k and its last byte, 147, is the pad, which every record of the saved file must hold
    // as zero, ranking entries included.
    for (size_t record = 0; record < 12; ++record)
        EXPECT_EQ(file[4 + record * 148 + 147], 0) << "record " << record;
}

TEST_F(DataFileTest, ANameFillingAllOfNameIsCutTo31BytesAndNothingSpills) {
    MakeWindow();
    TPlayerRecord player = Record("", 6);
    // Every byte of Name is 'X', so no zero ends it; the file must take the first 31 bytes and a
    // zero.
    std::memset(player.Name, 'X', sizeof player.Name);
    SetPlayer(player);
    Peer().SavePlayer();

    TPlayerRecord expected = player;
    expected.Name[31] = 0;
    const Bytes file = ReadDataFile();
    ASSERT_EQ(file.size(), 1632u);
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 152), BytesOf(expected));
    // Bytes 152 to 300 are the first ranking entry; that it still equals the default entry shows
    // the long name ran no further than its own record.
    EXPECT_EQ(Bytes(file.begin() + 152, file.begin() + 300), DefaultEntryBytes());
}

// A second window reads what the first one saved, so the new name is listed after Ann.
TEST_F(DataFileTest, ASavedPlayerIsListedAtTheNextStart) {
    StartWith({Record("Ann", 1)});
    SetPlayer(Record("Bob", 2));
    Peer().SavePlayer();
    auto& w = MakeWindow();
    EXPECT_EQ(ListedNames(w), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(DataFileTest, ExitSavesTheCurrentPlayerAndClosesTheWindow) {
    auto& w = StartWith({Record("Ann", 1)});
    bool closed = false;
    w.OnClosed = [&] { closed = true; };
    w.Show();
    SetPlayer(Record("Ann", 4, 0, 0, 1));
    // The exit item saves before closing; OnClosed running and no box shown mean the save went
    // through.
    w.mnEnd->Click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Ann", 4, 0, 0, 1)}));
    EXPECT_TRUE(fakes.boxes.empty());
}

// No player was chosen, so the current record is still all zero and the exit appends it as an
// empty-named record after Ann.
TEST_F(DataFileTest, ExitBeforeAnyPlayerIsChosenStoresAnEmptyNamedRecord) {
    auto& w = StartWith({Record("Ann", 1)});
    w.mnEnd->Click();
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Ann", 1), TPlayerRecord{}}));
}

// Players(256) fills the table; a 257th name is refused with an exception whose text gives the
// limit of 256, and the file keeps its bytes.
TEST_F(DataFileTest, TheTableOf256TakesNoNewPlayer) {
    const std::vector<TPlayerRecord> full = Players(256);
    const Bytes before = FileOf(full);
    StartWith(full);
    SetPlayer(Record("P256", 1));
    try {
        Peer().SavePlayer();
        FAIL() << "saved a 257th player";
    } catch (const Exception& e) {
        EXPECT_EQ(Utf8Message(e), "これ以上プレイヤーを登録できません（最大 256 人）");
    }
    EXPECT_EQ(ReadDataFile(), before);
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

// A full table refuses only new names: the stored P255 is still overwritten in place.
TEST_F(DataFileTest, TheTableOf256StillSavesAStoredPlayer) {
    std::vector<TPlayerRecord> full = Players(256);
    StartWith(full);
    SetPlayer(Record("P255", 1000));
    Peer().SavePlayer();
    full[255] = Record("P255", 1000);
    EXPECT_EQ(ReadDataFile(), FileOf(full));
}

TEST_F(DataFileTest, ALinkedFileStaysALinkAndItsTargetIsReplaced) {
    std::filesystem::create_directory(Dir() / "kept");
    const auto target = Dir() / "kept" / "scores.dat";
    {
        const Bytes bytes = FileOf({Record("Ann", 1)});
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // The data file is a relative link into kept; after a save and a deletion the link and its
    // text must stay, and the target must hold the result.
    std::filesystem::create_symlink("kept/scores.dat", DataFile());
    MakeWindow();

    SetPlayer(Record("Bob", 2));
    Peer().SavePlayer();
    Peer().DeletePlayer("Ann");

    ASSERT_TRUE(std::filesystem::is_symlink(DataFile()));
    EXPECT_EQ(std::filesystem::read_symlink(DataFile()), "kept/scores.dat");
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Bob", 2)}));
    // StrayFiles lists every name but userdata.dat, so the folder kept is expected; the listing of
    // kept below shows no lock or temporary file left beside the target.
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{"kept"});
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(Dir() / "kept"))
        kept.push_back(entry.path().filename().string());
    EXPECT_EQ(kept, std::vector<std::string>{"scores.dat"});
}

TEST_F(DataFileTest, SaveRemovesTemporaryFilesOfEarlierVersionsWhoseProcessIsGone) {
    StartWith({Record("Ann", 1)});
    const std::string gone = "userdata.dat.999999999.3.tmp"; // above any process id
    // A temporary name carrying this process's id belongs to a running process and must stay, as
    // must a name that does not follow the userdata.dat.<id>.<n>.tmp pattern.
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

} // namespace datafile_tests
