// A player deleted from the data file.
#include "support/players/datafile.h"

namespace datafile_tests {

// A stored list, the name to delete, and the list expected afterwards.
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
        // Every entry has leftover bytes after its name and a pad of 0xEE. A deletion that rebuilt
        // the ranking instead of copying it would therefore change the file's bytes.
        entry = WithLeftovers(entry, "junk");
        entry.Pad = 0xEE;
    }
    ranking[9] = Record("Bob", 99); // a deleted player's entries stay
    return ranking;
}

// The file is written with the same ranking that the expected file has, so only the player list
// may differ.
TEST_P(DeleteTest, RemovesTheNameAndKeepsTheOthersInOrderAndTheRankingAsRead) {
    const DeleteCase& c = GetParam();
    WriteDataFile(FileOf(c.stored, RankingWithLeftovers()));
    MakeWindow();
    Peer().DeletePlayer(c.name);
    EXPECT_EQ(ReadDataFile(), FileOf(c.expected, RankingWithLeftovers()));
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

const std::vector<TPlayerRecord> ABC = {Record("Ann", 1), Record("Bob", 2), Record("Cid", 3)};

// Every record with the name goes, including duplicates and an empty name. A name that is no
// longer stored leaves the file byte for byte as it was.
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
    // 1484 bytes are a zero count in four bytes, no records, and the 1480 bytes of ranking kept
    // after them.
    ASSERT_EQ(file.size(), 1484u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), CountBytes(0));
}

// When the file has vanished, a deletion does not recreate it, leaves no temporary or lock file
// and shows no message.
TEST_F(DataFileTest, DeleteWhenTheFileIsGoneWritesNothing) {
    StartWith({Record("Bob", 2)});
    std::filesystem::remove(DataFile());
    Peer().DeletePlayer("Bob");
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    EXPECT_TRUE(fakes.boxes.empty());
}

} // namespace datafile_tests
