// The ranking as a save writes it: merged with what another copy saved, the same entries kept.
#include "support/players/datafile.h"

namespace datafile_tests {

// Ranking entries by a name and a run time; the same pair makes the same bytes.
TPlayerRecord RankedRun(std::string_view name, int32_t ms) {
    // Only the first and last ticks carry the run. Its time is their difference, so ms 15 gives
    // Ticks[0] 1000 and Ticks[25] 1015.
    TPlayerRecord r = Record(name, 7);
    r.Ticks[0] = 1000;
    r.Ticks[25] = 1000 + ms;
    return r;
}

// Each list holds (name, ms) pairs in ranking order. what is the case's name, and merged is the
// ranking both the file and memory must hold after one save.
struct MergeCase {
    const char* what;
    std::vector<std::pair<const char*, int32_t>> memory; // this copy's ranking
    std::vector<std::pair<const char*, int32_t>> file;   // the ranking on disk
    std::vector<std::pair<const char*, int32_t>> merged;
};

// Builds each entry with RankedRun, so equal pairs give byte-identical records that the merge can
// match.
std::vector<TPlayerRecord> Runs(const std::vector<std::pair<const char*, int32_t>>& runs) {
    std::vector<TPlayerRecord> out;
    for (const auto& [name, ms] : runs)
        out.push_back(RankedRun(name, ms));
    return out;
}

// Ten places: the given runs, then "no record" runs of 250 s.
std::vector<std::pair<const char*, int32_t>>
Places(std::vector<std::pair<const char*, int32_t>> runs) {
    // Short lists are filled with 250000 ms entries, which sort after every run in these cases.
    // For example, two given runs gain eight fillers.
    while (runs.size() < 10)
        runs.emplace_back("no record", 250000);
    return runs;
}

std::vector<MergeCase> Merges() {
    // The cases fix these merge rules. With equal times, this copy's entry comes before the
    // file's, so n 20 precedes x 20. An entry found in both lists appears as many times as in the
    // list holding it more often, so a twice and b twice survive when each side repeats a
    // different one. Only ten places are kept. In the last case x 4 ties with d 4 and goes after
    // it, so j 10 is pushed out.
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

// The file holds one player with count 1 and the file ranking. After the window loads it, memory
// gets this copy's ranking. Saving the same player with count 2 must write the merged ranking and
// must leave memory equal to it.
TEST_P(MergeTest, SaveWritesTheRankingMergedWithTheStoredOneAndKeepsIt) {
    const MergeCase& c = GetParam();
    WriteDataFile(FileOf({Record("Ann", 1)}, Runs(c.file)));
    MakeWindow();
    const std::vector<TPlayerRecord> memory = Runs(c.memory);
    // Written after MakeWindow so that memory differs from the ranking the window read from disk.
    std::copy(memory.begin(), memory.end(), Peer().Ranking());
    SetPlayer(Record("Ann", 2));
    Peer().SavePlayer();
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Ann", 2)}, Runs(c.merged)));
    // The in-memory ranking is compared byte for byte with the merged entries, so a save that
    // merges only on disk fails here.
    for (int32_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(BytesOf(Peer().Ranking()[k]),
                  BytesOf(RankedRun(c.merged[k].first, c.merged[k].second)));
    }
}

// ByWhat names each instance, so a failure shows which merge rule broke.
INSTANTIATE_TEST_SUITE_P(Rankings, MergeTest, ::testing::ValuesIn(Merges()), ByWhat());

// Rankings as other programs write them: what a reader ignores may hold anything.
struct KeptRankingCase {
    const char* what;
    // Ten entries as stored in the file, including bytes that the ranking logic never reads.
    std::vector<TPlayerRecord> ranking;
};

// Takes the ranking by value and applies change to each entry of that copy, so TenRuns() stays
// unchanged for the other cases.
std::vector<TPlayerRecord> EveryEntry(std::vector<TPlayerRecord> ranking,
                                      void (*change)(TPlayerRecord&)) {
    for (TPlayerRecord& entry : ranking)
        change(entry);
    return ranking;
}

// Ten runs of ten players, each slower than the one before.
std::vector<TPlayerRecord> TenRuns() {
    // names[k / 2] gives each of the five names two places in a row. Times run from 2972 to 3872
    // ms in steps of 100, so places are strictly ordered.
    std::vector<TPlayerRecord> ranking;
    const char* const names[] = {"Taro", "\x82\xCD\x82\xC8\x82\xB1", "Kenji",
                                 "\x82\xE4\x82\xA4\x82\xAB", "Mia"};
    for (int32_t k = 0; k < 10; ++k)
        ranking.push_back(RankedRun(names[k / 2], 2972 + 100 * k));
    return ranking;
}

std::vector<KeptRankingCase> KeptRankings() {
    // Pad and the bytes WithLeftovers puts into an entry are the ignored parts. Each case expects
    // a save to write them as AsStored gives them.
    const auto padSet = [](TPlayerRecord& e) { e.Pad = 0xCC; };
    const auto leftovers = [](TPlayerRecord& e) { e = WithLeftovers(e, "old name"); };
    const auto both = [](TPlayerRecord& e) {
        e = WithLeftovers(e, "\xCC\xCC");
        e.Pad = 0xCC;
    };
    // Place 4 repeats place 3's run with a different Pad. Both copies must stay in the ranking
    // rather than being merged into one.
    std::vector<TPlayerRecord> twice = TenRuns();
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

// Only a new player is added. The ranking is not changed in memory, yet the save rewrites it, and
// each entry must come back as AsStored maps it, both on disk and in memory.
TEST_P(KeptRankingTest, OneSaveWritesTheSameTenEntriesBack) {
    const KeptRankingCase& c = GetParam();
    WriteDataFile(FileOf({Record("Ann", 1)}, c.ranking));
    MakeWindow();
    // The new record comes after the existing one in the expected file, so registration appends.
    SetPlayer(Record("Bob", 2)); // a new player, as a registration saves it
    Peer().SavePlayer();
    std::vector<TPlayerRecord> expected;
    for (const TPlayerRecord& entry : c.ranking)
        expected.push_back(AsStored(entry));
    EXPECT_EQ(ReadDataFile(), FileOf({Record("Ann", 1), Record("Bob", 2)}, expected));
    for (int32_t k = 0; k < 10; ++k)
        EXPECT_EQ(BytesOf(Peer().Ranking()[k]), BytesOf(expected[k])) << "place " << k;
}

INSTANTIATE_TEST_SUITE_P(Files, KeptRankingTest, ::testing::ValuesIn(KeptRankings()), ByWhat());

} // namespace datafile_tests
