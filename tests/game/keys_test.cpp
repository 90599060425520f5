/*
 * Tests how the game window handles keys, and what a finished game does to the player's best run,
 * the ranking, the data file and the screen-reader text. KeysTest gives a player a slow 250000 ms
 * best run and a ranking of equally slow entries. Ready skips the intro, and PlayGame and
 * PlayGameOf type A to Z on the test clock. The table test covers every state's response to
 * several keys. EndOfGameSaveTest reads the saved bytes: a 4-byte start followed by 148-byte
 * records. DesktopKeysTest sends keys through Qt's event delivery rather than straight to the key
 * handler.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QWindow>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/filestream.h"
#include "platform/forms/application.h"
#include "platform/forms/keys.h"
#include "platform/text/text.h"
#include "players/ranking.h"
#include "support/forms/screenreader.h"
#include "support/language/languagescope.h"
#include "support/mainwin/window_fixture.h"

namespace {

constexpr int kSide = 400;

// Reads the pixels row by row into one vector, so two images compare with ==.
std::vector<TColor> Pixels(TImage* image) {
    std::vector<TColor> out;
    out.reserve(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            out.push_back(image->Canvas().Pixel(x, y));
    return out;
}

// Ticks are spread evenly as start + runTime * i / 25, so Ticks[25] - Ticks[0] is exactly runTime.
// For example, 250000 gives steps of 10000. The zeroed record and the size - 1 limit keep Name
// terminated.
TPlayerRecord Record(const char* name, int32_t runTime, int32_t start = 0) {
    TPlayerRecord r = {};
    std::strncpy(r.Name, name, sizeof r.Name - 1);
    for (int32_t i = 0; i < 26; ++i)
        r.Ticks[i] = start + runTime * i / 25;
    r.SoundOn = 1;
    r.TimeOn = 1;
    return r;
}

class KeysTest : public WindowTest {
  protected:
    void SetUp() override {
        MakeWindow();
        Peer().Player() = Record("taro", 250000);
        Peer().Player().PlayCount = 4;
        for (int32_t k = 0; k < RankingPlaces; ++k)
            Peer().Ranking()[k] = Record("no record", 250000);
    }

    // A game started and its intro over, as the timer would leave it.
    void Ready() {
        Peer().StartGame();
        // Setting gsReady by hand skips the intro ticks. The state is as the timer would leave it.
        Peer().GameState() = gsReady;
    }

    // Types A to Z, each key `interval` ms after the one before.
    void PlayGame(uint32_t interval) {
        Key(VkLetter('A'));
        for (char c = 'B'; c <= 'Z'; ++c) {
            // The clock moves before each key after A, so Z lands 25 * interval after A.
            fakes.clock.Advance(interval);
            Key(VkLetter(c));
        }
    }

    // A game of exactly `total` ms.
    void PlayGameOf(uint32_t total) {
        Key(VkLetter('A'));
        for (char c = 'B'; c <= 'Y'; ++c) {
            fakes.clock.Advance(total / 25);
            Key(VkLetter(c));
        }
        // The last gap takes the remainder. For example, a total of 10001 gives 24 gaps of 400 and
        // a final gap of 401.
        fakes.clock.Advance(total - 24 * (total / 25));
        Key(VkLetter('Z'));
    }

    int32_t& Rank() { return Peer().NewRank(); }
};

struct KeyCase {
    TGameState state;
    uint16_t key;
    TGameState after;
    // HitCount after the key; misses and plays are MissCount and the number of sound plays after
    // the key.
    int32_t hits; // HitCount afterwards
    int32_t misses;
    int plays;
};

// In gsPlaying the game is at B (HitCount 1).
const KeyCase kKeyTable[] = {
    {gsEntry, VkLetter('A'), gsEntry, 0, 0, 0},
    {gsEntry, VK_SPACE, gsEntry, 0, 0, 0},
    {gsIntro, VkLetter('A'), gsIntro, 0, 0, 0},
    {gsIntro, VK_SPACE, gsIntro, 0, 0, 0},
    {gsReady, VkLetter('A'), gsPlaying, 1, 0, 1},
    {gsReady, VK_SPACE, gsRanking, 0, 0, 0},
    {gsReady, VkLetter('B'), gsReady, 0, 0, 0},
    {gsReady, VK_SHIFT, gsReady, 0, 0, 0},
    {gsPlaying, VkLetter('B'), gsPlaying, 2, 0, 1},
    {gsPlaying, VkLetter('A'), gsPlaying, 1, 1, 0},
    {gsPlaying, VkLetter('C'), gsPlaying, 1, 1, 0},
    {gsPlaying, VK_SPACE, gsPlaying, 1, 1, 0},
    {gsPlaying, VK_SHIFT, gsPlaying, 1, 1, 0},
    {gsPlaying, VK_F1, gsPlaying, 1, 1, 0},
    {gsFinishing, VkLetter('A'), gsFinishing, 26, 0, 0},
    {gsFinishing, VK_SPACE, gsFinishing, 26, 0, 0},
    {gsResults, VK_SPACE, gsIntro, 0, 0, 0},
    {gsResults, VkLetter('A'), gsResults, 26, 0, 0},
    {gsRanking, VK_SPACE, gsIntro, 0, 0, 0},
    {gsRanking, VkLetter('A'), gsRanking, 0, 0, 0},
    {gsSystemInfo, VK_SPACE, gsIntro, 0, 0, 0},
    {gsSystemInfo, VK_RETURN, gsSystemInfo, 0, 0, 0},
};

TEST_F(KeysTest, KeyTableOverAllStates) {
    for (const KeyCase& c : kKeyTable) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " key " << c.key);
        Peer().StartGame();
        Peer().GameState() = c.state;
        // A value of 7 shows whether a key reset InfoStep. Only Space in gsReady, which opens the
        // ranking, sets it to 0.
        Peer().InfoStep() = 7;
        if (c.state == gsPlaying) {
            Peer().HitCount() = 1;
            Peer().LetterFrame()[0] = 3;
        }
        if (c.state == gsFinishing || c.state == gsResults)
            Peer().HitCount() = 26;
        // With no sound playing, a correct key counts one play and needs no stop.
        fakes.wave.playing = false;
        const int playsBefore = fakes.wave.plays;

        Key(c.key);

        EXPECT_EQ(Peer().GameState(), c.after);
        EXPECT_EQ(Peer().HitCount(), c.hits);
        EXPECT_EQ(Peer().MissCount(), c.misses);
        EXPECT_EQ(fakes.wave.plays - playsBefore, c.plays);
        EXPECT_EQ(Peer().InfoStep(), c.state == gsReady && c.after == gsRanking ? 0 : 7);
    }
}

TEST_F(KeysTest, WholeGameStampsEveryKeyAndEndsWithinTheKeyOfZ) {
    Ready();
    const uint32_t start = fakes.clock.now;
    PlayGame(300);

    EXPECT_EQ(Peer().GameState(), gsFinishing);
    EXPECT_EQ(Peer().HitCount(), 26);
    EXPECT_EQ(Peer().MissCount(), 0);
    for (int32_t i = 0; i < 26; ++i) {
        // Each key is stamped 300 ms after the one before, so the run is 25 * 300 = 7500 ms. That
        // beats both the 250000 ms best and every ranking entry.
        EXPECT_EQ(Peer().HitTick()[i], start + 300u * static_cast<uint32_t>(i)) << i;
        EXPECT_EQ(Peer().LetterFrame()[i], 0) << i;
    }
    EXPECT_EQ(Peer().Player().PlayCount, 5);
    EXPECT_TRUE(Peer().NewBest());
    EXPECT_EQ(Rank(), 0);
    EXPECT_EQ(RunTime(Peer().Player()), 7500);

    // Keys after Z change nothing.
    Key(VkLetter('A'));
    Key(VK_SPACE);
    EXPECT_EQ(Peer().GameState(), gsFinishing);
    EXPECT_EQ(Peer().MissCount(), 0);
}

// A key is stamped with the moment the window system saw it, not the moment
// the game got round to it; a stamp from no usable clock falls back to now.
TEST_F(KeysTest, KeysAreStampedWithTheEventsOwnTimeWhenItIsUsable) {
    struct Case {
        const char* name;
        uint32_t age; // of the stamp, ms before the key is handled
        bool usable;
    };
    const Case cases[] = {
        {"pressed now", 0, true},
        {"pressed during a 300 ms stall", 300, true},
        {"999 ms old", 999, true},
        {"a second old", 1000, false},
        {"from the future", static_cast<uint32_t>(-5), false},
        {"from another clock", 123456789, false},
    };
    for (const Case& c : cases) {
        Ready();
        const uint32_t stamp = fakes.clock.now - c.age;
        Window().KeyDown(VkLetter('A'), 0, stamp);
        ASSERT_EQ(Peer().GameState(), gsPlaying) << c.name;
        EXPECT_EQ(Peer().HitTick()[0], c.usable ? stamp : fakes.clock.now) << c.name;
        fakes.clock.Advance(400);
        Window().KeyDown(VkLetter('B'), 0, fakes.clock.now - 100);
        // B's stamp, 100 ms old, is used in every case, whatever happened to A's.
        EXPECT_EQ(Peer().HitTick()[1], fakes.clock.now - 100) << c.name;
    }
    Ready();
    // A stamp of 0 means the event carried no time.
    Window().KeyDown(VkLetter('A'), 0, 0);
    EXPECT_EQ(Peer().HitTick()[0], fakes.clock.now) << "no stamp at all";
}

TEST_F(KeysTest, AStampNearTheWrapOfTheTickCounterIsUsable) {
    fakes.clock.now = 100;
    Ready();
    // Now is 100, so 100 - 0xFFFFFF00 wraps to 256 + 100 = 356 ms, which is under the one-second
    // limit.
    Window().KeyDown(VkLetter('A'), 0, 0xFFFFFF00u); // 356 ms ago, before the wrap
    EXPECT_EQ(Peer().HitTick()[0], 0xFFFFFF00u);
}

TEST_F(KeysTest, RepeatsAndModifiersAreMistypesTheLetterStillCounts) {
    Ready();
    Key(VkLetter('A'));
    // The game waits for B, so a second A is a mistype. So is Shift.
    Key(VkLetter('A')); // an automatic repeat of A
    Key(VK_SHIFT);
    Key(VkLetter('B'));
    EXPECT_EQ(Peer().HitCount(), 2);
    EXPECT_EQ(Peer().MissCount(), 2);
}

TEST_F(KeysTest, MistypeFlashesTheScreenWhiteAndLeavesOffScreen) {
    Ready();
    Key(VkLetter('A'));
    // Draws the game first, so the comparison shows the flash touching only MainScreen.
    Peer().DrawPlayfield();
    const auto off = Pixels(Window().OffScreen);

    Key(VkLetter('Q'));

    EXPECT_EQ(Peer().MissCount(), 1);
    EXPECT_EQ(Pixels(Window().OffScreen), off);
    EXPECT_EQ(Pixels(Window().MainScreen), std::vector<TColor>(kSide * kSide, clWhite));
}

TEST_F(KeysTest, SoundRestartsForEveryCorrectKey) {
    Ready();
    Key(VkLetter('A'));
    EXPECT_EQ(fakes.wave.plays, 1);
    EXPECT_EQ(fakes.wave.stops, 0);

    // The last sound has not ended yet: rewound, then played again.
    Key(VkLetter('B'));
    EXPECT_EQ(fakes.wave.plays, 2);
    EXPECT_EQ(fakes.wave.stops, 1);

    // The last sound has ended: played without a rewind.
    fakes.wave.playing = false;
    Key(VkLetter('C'));
    EXPECT_EQ(fakes.wave.plays, 3);
    EXPECT_EQ(fakes.wave.stops, 1);

    Key(VkLetter('X')); // a mistype is silent
    EXPECT_EQ(fakes.wave.plays, 3);
}

TEST_F(KeysTest, SoundOffKeepsEveryKeySilent) {
    // Clicking the menu item turns the sound off, which the assertion confirms.
    Window().mnSound->Click();
    ASSERT_FALSE(Peer().SoundOn());
    Ready();
    PlayGame(100);
    EXPECT_EQ(Peer().GameState(), gsFinishing);
    EXPECT_EQ(fakes.wave.plays, 0);
    EXPECT_EQ(fakes.wave.stops, 0);
}

TEST_F(KeysTest, StartGameResetsTheGameAndSetsUpTheCanvas) {
    Ready();
    Key(VkLetter('A'));
    // Z while the game waits for B is a mistype. The game is never finished, so the play count
    // stays at 4.
    Key(VkLetter('Z'));
    Peer().NewBest() = true;
    Peer().NewRank() = 3;
    Peer().IntroStep() = 6;
    Peer().FirstLiveBomb() = 1;
    TCanvas& canvas = Window().OffScreen->Canvas();
    canvas.Font.Height = 16;
    canvas.Font.Color = clAqua;
    fakes.clock.Advance(1234);

    Window().mnStartVexo->SetEnabled(true);
    // The menu item is enabled first so that its click can start a new game over the old one.
    Window().mnStartVexo->Click();

    EXPECT_EQ(Peer().GameState(), gsIntro);
    EXPECT_EQ(Peer().IntroStep(), 0);
    EXPECT_EQ(Peer().HitCount(), 0);
    EXPECT_EQ(Peer().FirstLiveBomb(), 0);
    EXPECT_FALSE(Peer().NewBest());
    EXPECT_EQ(Peer().NewRank(), -1);
    EXPECT_EQ(Peer().MissCount(), 0);
    for (int32_t i = 0; i < 26; ++i) {
        EXPECT_EQ(Peer().LetterFrame()[i], -1) << i;
        EXPECT_EQ(Peer().HitTick()[i], 0u) << i;
    }
    EXPECT_EQ(Peer().LastStepTick(), fakes.clock.now);
    EXPECT_EQ(Peer().Player().PlayCount, 4); // the interrupted game is not counted

    EXPECT_EQ(canvas.Font.Color, clWhite);
    EXPECT_EQ(canvas.Font.Height, 64);
    EXPECT_EQ(canvas.Font.Pitch, fpFixed);
    EXPECT_TRUE(canvas.Font.Bold);
    EXPECT_EQ(canvas.Brush.Style, bsClear);
    EXPECT_EQ(canvas.Pen.Color, clYellow);
    EXPECT_EQ(canvas.Pen.Width, 2);

    EXPECT_TRUE(Window().GamePanel->Visible());
    EXPECT_EQ(Window().GamePanel->Left(), 0);
    EXPECT_EQ(Window().GamePanel->Top(), 0);
    EXPECT_FALSE(Window().EntryPanel->Visible());
}

TEST_F(KeysTest, PlayerInfoShowsTheBackgroundAndLeavesTheStepTick) {
    Ready();
    Peer().InfoStep() = 52;
    const uint32_t lastStep = Peer().LastStepTick();
    fakes.clock.Advance(500);

    Key(VK_SPACE);

    EXPECT_EQ(Peer().GameState(), gsRanking);
    EXPECT_EQ(Peer().InfoStep(), 0);
    // Opening the ranking keeps the step tick, switches to a 16 px font and shows the plain
    // background.
    EXPECT_EQ(Peer().LastStepTick(), lastStep);
    EXPECT_EQ(Window().OffScreen->Canvas().Font.Height, 16);
    EXPECT_EQ(Pixels(Window().MainScreen), Pixels(Window().BackgroundImage));
}

TEST_F(KeysTest, PlayCountFromADamagedFileStaysAtItsLargestValue) {
    Peer().Player().PlayCount = 2147483647;
    Ready();
    PlayGame(100);
    // The count is held at the int32 maximum instead of wrapping to a negative value.
    EXPECT_EQ(Peer().Player().PlayCount, 2147483647);
}

TEST_F(KeysTest, TickCounterWrappingMidGameDoesNoHarm) {
    Ready();
    // The clock starts 4000 ms before the wrap. The 10 s game crosses it, and the run time is
    // still the unsigned difference of the stamps.
    fakes.clock.now = 0xFFFFFFFFu - 4000u;
    PlayGame(400); // 10 s, across the wrap

    EXPECT_LT(Peer().HitTick()[25], Peer().HitTick()[0]);
    EXPECT_TRUE(Peer().NewBest());
    EXPECT_EQ(RunTime(Peer().Player()), 10000);
    EXPECT_EQ(Rank(), 0);
    EXPECT_EQ(RunTime(Peer().Ranking()[0]), 10000);
}

// One end-of-game case: the player's best, the ranking's run times, this game's time, and whether
// it is a new best and which place it takes (-1: none).
struct EndCase {
    const char* what;
    int32_t best;
    int32_t ranking[RankingPlaces];
    uint32_t game;
    bool newBest;
    int32_t rank;
};

// A game equal to the best or to the tenth entry gains nothing, and a tie with an entry places the
// game below that entry. For example, 8000 between 6000 and 9000 takes place 2.
const EndCase kEndCases[] = {
    {"equal to the best, not ranked",
     10000,
     {9000, 9000, 9000, 9000, 9000, 9000, 9000, 9000, 9000, 9000},
     10000,
     false,
     -1},
    {"equal to an entry goes in below it",
     5000,
     {5000, 10000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000},
     10000,
     false,
     2},
    {"as slow as the tenth",
     5000,
     {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000},
     10000,
     false,
     -1},
    {"faster than every entry",
     250000,
     {20000, 21000, 22000, 23000, 24000, 25000, 26000, 27000, 28000, 29000},
     10000,
     true,
     0},
    {"faster than the tenth only",
     250000,
     {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10001},
     10000,
     true,
     9},
    {"slower than the best but ranked",
     5000,
     {4000, 6000, 9000, 12000, 13000, 14000, 15000, 16000, 17000, 18000},
     8000,
     false,
     2},
    {"a new best that is not ranked",
     250000,
     {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
     10000,
     true,
     -1},
};

TEST_F(KeysTest, EndOfGameUpdatesTheBestRunAndTheRanking) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.what);
        // Each case's ranking stands alone: no file saved by the one before.
        std::filesystem::remove(DataFile());
        // Start values of 777 and 100 * k give each record distinct stamps, so the byte
        // comparisons below can tell the records apart.
        TPlayerRecord player = Record("taro", c.best, 777);
        player.PlayCount = 4;
        player.Misses = 9;
        player.NeedleOn = 1;
        Peer().Player() = player;
        TPlayerRecord ranking[RankingPlaces];
        for (int32_t k = 0; k < RankingPlaces; ++k) {
            const std::string name = "r" + std::to_string(k);
            ranking[k] = Record(name.c_str(), c.ranking[k], 100 * k);
            Peer().Ranking()[k] = ranking[k];
        }
        Ready();
        fakes.clock.Advance(5000);

        Key(VkLetter('A'));
        Key(VK_SHIFT);
        // Shift and C are mistypes while the game waits for B. This is why the expected record has
        // Misses 2.
        Key(VkLetter('C'));
        for (char l = 'B'; l <= 'Y'; ++l) {
            fakes.clock.Advance(c.game / 25);
            Key(VkLetter(l));
        }
        fakes.clock.Advance(c.game - 24 * (c.game / 25));
        Key(VkLetter('Z'));

        ASSERT_EQ(Peer().GameState(), gsFinishing);
        EXPECT_EQ(Peer().NewBest(), c.newBest);
        EXPECT_EQ(Rank(), c.rank);

        TPlayerRecord game = player;
        game.PlayCount = 5;
        for (int32_t i = 0; i < 26; ++i)
            game.Ticks[i] = static_cast<int32_t>(Peer().HitTick()[i]);
        game.Misses = 2;
        ASSERT_EQ(RunTime(game), static_cast<int32_t>(c.game));

        const TPlayerRecord& now = Peer().Player();
        // Without a new best, only the play count changes in the player's record.
        const TPlayerRecord& expected = c.newBest ? game : [&] {
            TPlayerRecord p = player;
            p.PlayCount = 5;
            return p;
        }();
        EXPECT_EQ(std::memcmp(&now, &expected, sizeof now), 0);

        for (int32_t k = 0; k < RankingPlaces; ++k) {
            SCOPED_TRACE(k);
            // Entries above the game's place stay as they were and the game takes its place. Each
            // entry below moves down one, and the old tenth entry is dropped.
            const TPlayerRecord& want = c.rank == -1 || k < c.rank ? ranking[k]
                                        : k == c.rank              ? game
                                                                   : ranking[k - 1];
            EXPECT_EQ(std::memcmp(&Peer().Ranking()[k], &want, sizeof want), 0)
                << Peer().Ranking()[k].Name;
        }
    }
}

// The saves at the end of a game, seen in the bytes of the data file.
class EndOfGameSaveTest : public KeysTest {
  protected:
    void SetUp() override {
        KeysTest::SetUp();
        Peer().Player() = Record("taro", 20000, 50);
        Peer().Player().PlayCount = 4;
        for (int32_t k = 0; k < RankingPlaces; ++k)
            Peer().Ranking()[k] = Record("no record", 10000 + 1000 * k);
        Peer().SavePlayer();
        stored_ = ReadDataFile();
        // One player record and ten ranking records: 4 + 148 * 11 = 1632 bytes.
        ASSERT_EQ(stored_.size(), 4u + 148u * 11u);
        Ready();
    }

    static TPlayerRecord At(const std::vector<uint8_t>& file, size_t index) {
        TPlayerRecord r;
        // Record index sits at byte 4 + 148 * index.
        std::memcpy(&r, file.data() + 4 + 148 * index, sizeof r);
        return r;
    }
    // Record 0 is the player, 1 to 10 the ranking.
    TPlayerRecord StoredPlayer() { return At(ReadDataFile(), 0); }
    TPlayerRecord StoredEntry(int32_t k) { return At(ReadDataFile(), 1 + static_cast<size_t>(k)); }

    std::vector<uint8_t> stored_;
};

TEST_F(EndOfGameSaveTest, NeitherBestNorRankedSavesNothing) {
    PlayGameOf(20000); // as fast as the best and as the tenth entry is not enough
    EXPECT_FALSE(Peer().NewBest());
    EXPECT_EQ(Rank(), -1);
    EXPECT_EQ(Peer().Player().PlayCount, 5);
    // The data file matches the saved bytes exactly, so the end of the game wrote nothing.
    EXPECT_EQ(ReadDataFile(), stored_);
}

TEST_F(EndOfGameSaveTest, RankedOnlySavesOnceWithTheRaisedPlayCount) {
    const TPlayerRecord faster = Record("taro", 14000, 50);
    // A 14000 ms best means the 15500 ms game ranks without being a new best. It goes after 15000,
    // at place 6.
    std::memcpy(Peer().Player().Ticks, faster.Ticks, sizeof faster.Ticks);
    FailNextFileOp(TFileOp::Create, 1); // a second save would fail
    PlayGameOf(15500);
    // No error box shows that only one save ran.
    EXPECT_TRUE(fakes.boxes.empty());
    EXPECT_FALSE(Peer().NewBest());
    EXPECT_EQ(Rank(), 6);
    EXPECT_EQ(StoredPlayer().PlayCount, 5);
    EXPECT_EQ(RunTime(StoredPlayer()), 14000);
    EXPECT_EQ(RunTime(StoredEntry(6)), 15500);
    EXPECT_STREQ(StoredEntry(6).Name, "taro");
    EXPECT_EQ(RunTime(StoredEntry(9)), 18000); // the former ninth
}

TEST_F(EndOfGameSaveTest, NewBestAndRankedSavesOnceWithBoth) {
    FailNextFileOp(TFileOp::Create, 1); // a second save would fail
    // 12000 ties the third entry, which is at place 2, and goes below it to place 3. The old 13000
    // moves to place 4.
    PlayGameOf(12000);

    EXPECT_TRUE(fakes.boxes.empty());
    EXPECT_EQ(RunTime(StoredPlayer()), 12000);
    EXPECT_EQ(StoredPlayer().PlayCount, 5);
    EXPECT_STREQ(StoredEntry(3).Name, "taro");
    EXPECT_EQ(RunTime(StoredEntry(3)), 12000);
    EXPECT_EQ(RunTime(StoredEntry(4)), 13000);
}

TEST_F(EndOfGameSaveTest, ThePlaceShownCountsTheRunsAnotherCopySavedMeanwhile) {
    std::vector<uint8_t> shared = stored_;
    const TPlayerRecord other = Record("hana", 10500, 70);
    // Record 0 is the player; hana's run goes in as the ranking's second place.
    std::memmove(shared.data() + 4 + 148 * 3, shared.data() + 4 + 148 * 2, 148 * 8);
    std::memcpy(shared.data() + 4 + 148 * 2, &other, sizeof other);
    WriteDataFile(shared);

    PlayGameOf(12000);
    EXPECT_TRUE(fakes.boxes.empty());
    // With hana's run in the file, the 12000 ms game ties the entry at place 3 and goes to place
    // 4. The game's place is thus counted from the file's ranking, not only the one in memory.
    EXPECT_EQ(Rank(), 4);
    EXPECT_STREQ(StoredEntry(1).Name, "hana");
    EXPECT_STREQ(StoredEntry(4).Name, "taro");
    EXPECT_EQ(RunTime(StoredEntry(4)), 12000);
    EXPECT_STREQ(Peer().Ranking()[4].Name, "taro");
}

TEST_F(EndOfGameSaveTest, AFailedSaveKeepsEverythingForTheExitCommand) {
    bool closed = false;
    Window().OnClosed = [&] { closed = true; };
    // The next write fails with "no space left", so the end-of-game save fails.
    FailNextFileOp(TFileOp::Write, 0, ENOSPC);
    PlayGameOf(12000);

    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::Error);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(),
              "ﾌｧｲﾙ userdata.dat に書き込めません（ディスクの空き容量が足りません）.");
    // After the failure, the file keeps its old bytes, and the new best and ranking stay in
    // memory.
    EXPECT_EQ(ReadDataFile(), stored_);
    EXPECT_EQ(Peer().GameState(), gsFinishing);
    EXPECT_TRUE(Peer().NewBest());
    EXPECT_EQ(Rank(), 3);
    EXPECT_EQ(Peer().Player().PlayCount, 5);
    EXPECT_EQ(RunTime(Peer().Player()), 12000);
    EXPECT_STREQ(Peer().Ranking()[3].Name, "taro");

    // The exit command saves what the failed save could not. It shows no second box and closes the
    // window.
    Window().mnEnd->Click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(RunTime(StoredPlayer()), 12000);
    EXPECT_EQ(StoredPlayer().PlayCount, 5);
    EXPECT_STREQ(StoredEntry(3).Name, "taro");
    EXPECT_EQ(RunTime(StoredEntry(3)), 12000);
    EXPECT_EQ(RunTime(StoredEntry(4)), 13000);
}

} // namespace

// Converts each CP932 line to UTF-8 so screen text can be compared with UTF-8 literals.
std::vector<std::string> Utf8(const std::vector<std::string>& cp932Lines) {
    std::vector<std::string> lines;
    for (const std::string& line : cp932Lines)
        lines.push_back(Cp932ToUtf8(line));
    return lines;
}

// What a screen reader reads changes with the screen, not with every step of it.
TEST_F(KeysTest, ThePlayAreaReadsTheRingWaitingForAThenTheWholeResult) {
    Peer().StartGame();
    // The intro's screen has nothing to read.
    EXPECT_TRUE(Window().MainScreen->ScreenText().empty());
    // Ticks of 51 ms step the intro. The guard ends the loop if gsReady never comes.
    for (int guard = 0; Peer().GameState() != gsReady && guard < 20; ++guard)
        Tick(51);
    ASSERT_EQ(Peer().GameState(), gsReady);
    EXPECT_EQ(Utf8(Window().MainScreen->ScreenText()),
              std::vector<std::string>{"A キーでスタート"});

    PlayGame(100);
    for (int guard = 0; Peer().GameState() != gsResults && guard < 50; ++guard)
        Tick(81);
    ASSERT_EQ(Peer().GameState(), gsResults);
    // 25 gaps of 100 ms give 2.500 s. 2.5 / 26 gives an average of 0.096 s, and 26 * 60 / 2.5
    // gives 624 keys per minute.
    std::vector<std::string> results = {
        "クリアタイム：2.500秒(誤打0)", "１打平均　　：0.096秒", "タイプ速度　：624.000打/分",
        "** 最短記録更新!! **",         "1位にランクイン!!",     "A 0.000",
    };
    // Every letter's row: its time since A and the step from the letter before.
    for (int i = 1; i < 26; ++i) {
        char row[24];
        // Letter i was hit i * 100 ms after A. For example, i = 13 gives "N 1.300 >0.100".
        std::snprintf(row, sizeof row, "%c %d.%03d >0.100", 'A' + i, i / 10, i % 10 * 100);
        results.push_back(row);
    }
    results.push_back("Hit space key.");
    EXPECT_EQ(Utf8(Window().MainScreen->ScreenText()), results);
    Tick(81); // the replay goes on; the text was whole from its start
    EXPECT_EQ(Utf8(Window().MainScreen->ScreenText()), results);
}

// During the game the play area says it is under way, and each mistype (the
// white flash) changes what it reads, so a listening screen reader is told.
TEST_F(KeysTest, ThePlayAreaReadsTheGameUnderWayAndTellsEachMistype) {
    Ready();
    TScreenReader reader;
    const auto reads = [&] { return Utf8(Window().MainScreen->ScreenText()); };
    // TakeTexts returns what the reader was told since the last call, so each check sees only the
    // newest changes.
    const auto told = [&] { return reader.TakeTexts(*Window().MainScreen); };
    using Lines = std::vector<std::string>;
    Key(VkLetter('A'));
    EXPECT_EQ(reads(), Lines{"タイムトライアル中"});
    EXPECT_EQ(told(), Lines{"タイムトライアル中"});
    Key(VkLetter('B'));
    EXPECT_EQ(told(), Lines{}); // a right key changes nothing to read
    Key(VkLetter('D'));
    Key(VkLetter('D'));
    EXPECT_EQ(reads(), Lines{"ミスタイプ 2 回目"});
    EXPECT_EQ(told(), (Lines{"ミスタイプ 1 回目", "ミスタイプ 2 回目"}));
    for (char c = 'C'; c <= 'Z'; ++c)
        Key(VkLetter(c));
    EXPECT_EQ(reads(), Lines{"ゴール"});
    EXPECT_EQ(told(), Lines{"ゴール"});

    TLanguageScope english(TLanguage::English);
    Ready();
    // The English intro's ring is told as one empty line.
    EXPECT_EQ(told(), Lines{""}); // the intro's ring reads nothing
    Key(VkLetter('A'));
    Key(VkLetter('Q'));
    EXPECT_EQ(told(), (Lines{"Time trial under way", "Mistype no. 1"}));
}

// The desktop's own keys, pressed as the window system delivers them: the menu
// takes them before the key preview sees them, so a game counts no mistype.
class DesktopKeysTest : public KeysTest {
  protected:
    void SetUp() override {
        KeysTest::SetUp();
        Application->HelpFile = "Zrkvexo.hlp";
        Window().Show();
        // Showing the window and processing events makes it the active window, so the key clicks
        // below reach it.
        QApplication::processEvents(); // the game window becomes the active one
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the native window handle, so the menu's shortcuts see it as they would a
        // real key.
        QTest::keyClick(Window().Window()->windowHandle(), key, modifiers);
    }
};

TEST_F(DesktopKeysTest, F1OpensTheHelpInTheMiddleOfAGame) {
    Ready();
    Key(VkLetter('A'));
    Press(Qt::Key_F1);
    ASSERT_EQ(fakes.help.size(), 1u);
    // Help opens at context 1 while the game goes on with no hit or miss added.
    EXPECT_EQ(fakes.help[0].context, 1);
    EXPECT_EQ(Peer().GameState(), gsPlaying);
    EXPECT_EQ(Peer().HitCount(), 1);
    EXPECT_EQ(Peer().MissCount(), 0);
}

TEST_F(DesktopKeysTest, CtrlQSavesAndEndsAsTheExitCommandDoes) {
    Ready();
    PlayGame(100);
    ASSERT_EQ(Peer().GameState(), gsFinishing);
    // Removing the saved file means any file found after Ctrl+Q was written by the exit command.
    std::filesystem::remove(DataFile()); // what the end of the game saved
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Window().Visible());
    const std::vector<uint8_t> file = ReadDataFile();
    ASSERT_GE(file.size(), 4u + 8u);
    // The player's record starts at byte 4, beginning with its name.
    EXPECT_EQ(std::string(file.begin() + 4, file.begin() + 8), "taro");
    EXPECT_TRUE(fakes.boxes.empty());
}
