// The data file read: at the start, and when a player is chosen.
#include "support/players/datafile.h"

namespace datafile_tests {

// Only constructing the window reads the file; with none there, the ranking still holds ten copies
// of the default entry and the start writes nothing, so no userdata.dat appears.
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
    // Seven bytes put "left" after the zero that ends "R3", where no name comparison reads; the
    // byte comparison below shows the start keeps them, and the pad, exactly as stored.
    std::memcpy(stored[3].Name, "R3\0left", 7);
    WriteDataFile(FileOf({Record("Zed", 1), Record("", 2), Record("Amy", 3)}, stored));
    auto& w = MakeWindow();
    // The second record's empty name is listed too, so the list keeps one row for each stored
    // record, in the file's order.
    EXPECT_EQ(ListedNames(w), (std::vector<std::string>{"Zed", "", "Amy"}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(BytesOf(Peer().Ranking()[i]), BytesOf(stored[i])) << "place " << i;
    EXPECT_EQ(Peer().Player().Name[0], 0) << "the start chooses no player";
}

TEST_F(DataFileTest, ListsJapaneseNamesAsTheirCodePage932Bytes) {
    const std::string name = Cp932("山田太郎");
    auto& w = StartWith({Record(name, 1)});
    EXPECT_EQ(ListedNames(w), std::vector<std::string>{name});
}

TEST_F(DataFileTest, AStoredNameWithoutItsZeroIsListedWithinItsRecord) {
    TPlayerRecord stored = Record("", 1);
    // Every byte of Name is 'Y', so no zero ends it; Ann after it shows that the listing does not
    // run on into the next record.
    std::memset(stored.Name, 'Y', sizeof stored.Name);
    auto& w = StartWith({stored, Record("Ann", 2)});
    // As the record will be written back: 31 bytes and the zero.
    EXPECT_EQ(ListedNames(w), (std::vector<std::string>{std::string(31, 'Y'), "Ann"}));
}

struct LoadCase {
    const char* what;
    uint8_t sound, time, needle;
};

class LoadTest : public DataFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, MakesTheStoredRecordThePlayerAndItsOptionsTheWindows) {
    const LoadCase& c = GetParam();
    // Only Bob carries the case's options while Ann keeps Record's defaults, so loading the wrong
    // record would show in the option checks.
    auto& w = StartWith({Record("Ann", 1), Record("Bob", 2, c.sound, c.time, c.needle)});
    Peer().LoadPlayer("Bob");
    EXPECT_EQ(BytesOf(Peer().Player()), BytesOf(Record("Bob", 2, c.sound, c.time, c.needle)));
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
    // PlayCount is Record's seed, so 1 means the first Ann was taken and not the one with seed 2.
    EXPECT_EQ(Peer().Player().PlayCount, 1);
}

TEST_F(DataFileTest, LoadOfANameNotStoredSaysSoAndChangesNothing) {
    auto& w = StartWith({Record("Ann", 1, 0, 0, 1)});
    // After the click the needle option is on, so the window's state differs from the stored Ann
    // (0, 0, 1) in sound and time; a wrongly applied load would clear both.
    w.mnShowTimeN->Click();
    const TPlayerRecord before = Peer().Player();
    // Names compare with case, so "ann" does not match the stored "Ann".
    Peer().LoadPlayer("ann");

    // A name that is not found is reported in one box with no icon, saying the player data was not
    // found; nothing is raised.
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
        // A missing file is different: LoadPlayer raises EFOpenError to its caller, shows no box
        // and does not create the file.
        Peer().LoadPlayer("Ann");
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は開けません");
    }
    EXPECT_TRUE(fakes.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
}

} // namespace datafile_tests
