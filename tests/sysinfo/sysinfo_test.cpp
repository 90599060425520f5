/*
 * Tests the system-information screen in two layers: the free functions that build its text lines,
 * and the screen the window draws when the version-info menu command runs. The screen fixture
 * installs three fake system queries before the window exists. These queries read the fixture's
 * fields at call time and count their calls. It then paints the background and title pictures in
 * solid colours and starts a game, so each test can rebuild the expected screen from the same line
 * builders and compare it pixel by pixel. Later tests check that opening the screen from any state
 * leaves scores, the player record and the data file alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/system/sysquery.h"
#include "platform/text/text.h"
#include "support/language/languagescope.h"
#include "support/mainwin/window_fixture.h"
#include "sysinfo/lines.h"

namespace {

// Only ids 0 to 2 have names. Every other id falls to the unknown text, up to the largest 32-bit
// value.
TEST(SysInfoLines, PlatformNames) {
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {0, "Windows3.1"}, {1, "Windows95"}, {2, "WindowsNT"},
        {3, "不明なOS"},   {99, "不明なOS"}, {0xFFFFFFFFu, "不明なOS"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(Cp932ToUtf8(PlatformName(id)), name) << id;
    // Compared without conversion, so the raw encoded bytes must match and not only their UTF-8
    // reading.
    EXPECT_EQ(PlatformName(PLATFORM_LINUX), Cp932("不明なOS"));
}

// Type 0 is the failure text, 1 to 7 are named, and anything above 7 or negative gives the unknown
// text.
TEST(SysInfoLines, KeyboardTexts) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "キーボード情報の取得に失敗"}, {1, "IBM PC/XT互換 83キーボード"},
        {2, "Olivetti ICO 102キーボード"}, {3, "IBM AT互換 84キーボード"},
        {4, "IBM拡張 101,102キーボード"},  {5, "Nokia 1050互換キーボード"},
        {6, "Nokia 9140互換キーボード"},   {7, "日本語キーボード"},
        {8, "未知のキーボード"},           {9, "未知のキーボード"},
        {255, "未知のキーボード"},         {-1, "未知のキーボード"},
    };
    for (const auto& [type, text] : cases)
        EXPECT_EQ(Cp932ToUtf8(KeyboardText(type)), text) << type;
}

// Builds a version record with its Size field set to the structure's own size. The service pack is
// copied with at most size minus one bytes.
TOSVersionInfo Version(uint32_t platform, uint32_t major, uint32_t minor, const char* sp,
                       uint32_t build) {
    TOSVersionInfo v;
    v.Size = sizeof v;
    v.PlatformId = platform;
    v.MajorVersion = major;
    v.MinorVersion = minor;
    v.BuildNumber = build;
    std::strncpy(v.ServicePack, sp, sizeof v.ServicePack - 1);
    return v;
}

// The service pack is appended directly after major.minor with no separator, so any spacing must
// come from the string itself. Minor 10 prints as "4.10", not zero-padded.
TEST(SysInfoLines, VersionLineFormat) {
    struct Case {
        TOSVersionInfo version;
        std::string line;
    };
    const std::vector<Case> cases = {
        {Version(2, 4, 0, "Service Pack 6", 1381), "WindowsNT 4.0Service Pack 6(Build 1381)"},
        {Version(2, 5, 1, "", 2600), "WindowsNT 5.1(Build 2600)"},
        // The build number is the whole field, high word and all.
        {Version(1, 4, 10, " A ", 0x040A08AEu), "Windows95 4.10 A (Build 67766446)"},
        {Version(0, 3, 10, "", 0xFFFFFFFFu), "Windows3.1 3.10(Build 4294967295)"},
        {Version(PLATFORM_LINUX, 6, 18, " Debian GNU/Linux 12 ", 44),
         "不明なOS 6.18 Debian GNU/Linux 12 (Build 44)"},
        {Version(7, 0, 0, "", 0), "不明なOS 0.0(Build 0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932ToUtf8(VersionLine(c.version)), c.line);
    EXPECT_EQ(Cp932ToUtf8(VersionFailedLine()), "OS情報の取得に失敗");
}

// Every byte of the field is 'x' with no terminator, so the line must stop at the field's end:
// exactly 128 characters.
TEST(SysInfoLines, VersionLineStopsAtTheEndOfAnUnterminatedServicePack) {
    TOSVersionInfo v = Version(2, 4, 0, "", 1);
    std::memset(v.ServicePack, 'x', sizeof v.ServicePack);
    EXPECT_EQ(VersionLine(v), "WindowsNT 4.0" + std::string(128, 'x') + "(Build 1)");
}

// Bytes are divided by 1048576 and shown with six decimals. For example, 33030144 / 1048576 is
// 31.5. Counts above 32 bits must keep their high part: 24 << 30 gives 24576.
TEST(SysInfoLines, MegabytesWithSixDecimals) {
    const std::vector<std::pair<uint64_t, std::string>> cases = {
        {0, "0.000000"},
        {1, "0.000001"},
        {1048576, "1.000000"},
        {33030144, "31.500000"},
        {4294967295u, "4095.999999"},
        {4294967296u, "4096.000000"},
        {24ull << 30, "24576.000000"},
        {0xFFFFFFFFFFFFFFFFull, "17592186044416.000000"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Megabytes(bytes), text) << bytes;
}

// The load is printed as a plain integer with a percent sign. Both memory lines put the free
// amount before the total.
TEST(SysInfoLines, MemoryLines) {
    TMemoryStatus m;
    m.MemoryLoad = 37;
    m.TotalPhys = 24ull << 30;
    m.AvailPhys = 33030144;
    m.TotalPageFile = 4294967295u;
    m.AvailPageFile = 0;
    EXPECT_EQ(Cp932ToUtf8(MemoryLoadLine(m.MemoryLoad)), "メモリ使用率：37%");
    EXPECT_EQ(Cp932ToUtf8(MemoryLoadLine(0)), "メモリ使用率：0%");
    EXPECT_EQ(Cp932ToUtf8(MemoryLoadLine(100)), "メモリ使用率：100%");
    EXPECT_EQ(Cp932ToUtf8(PhysicalMemoryLine(m)),
              "物理メモリ (残り / 総量)：31.500000 / 24576.000000 MB");
    EXPECT_EQ(Cp932ToUtf8(PageFileLine(m)), "仮想メモリ (残り / 総量)：0.000000 / 4095.999999 MB");
}

TEST(SysInfoLines, MegabytesIgnoreTheUsersDecimalComma) {
    // The current numeric locale is saved so it can be put back whatever happens below.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The test skips rather than fails when neither comma-decimal locale is installed.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // The text is formatted while the comma locale is active, and the locale is restored before
    // the check so a failure cannot leak it into later tests.
    const std::string text = Megabytes(33030144);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(text, "31.500000");
}

constexpr TColor kBackground = 0x402010;
constexpr TColor kTitle = 0x0000C0;

class SysInfoScreenTest : public WindowTest {
  protected:
    // The queries must be set before MakeWindow so the window is built against them. Each lambda
    // reads the fixture's fields when called, so a test can change version, keyboardType or memory
    // before Open.
    SysInfoScreenTest() {
        SetSystemQueries({[this](TOSVersionInfo& v) {
                              sizeSeen = v.Size;
                              ++versionQueries;
                              if (!versionOk)
                                  return false;
                              // On success the whole record is replaced, including Size. sizeSeen
                              // keeps the value the window passed in.
                              v = version;
                              return true;
                          },
                          [this](int flag) {
                              flagSeen = flag;
                              return keyboardType;
                          },
                          [this](TMemoryStatus& m) {
                              m = memory;
                              ++memoryQueries;
                          }});
        // StartGame runs after the pictures are filled, so the first screen already uses the solid
        // colours.
        MakeWindow();
        // The pictures as solid colours, so that every pixel of the screen is known.
        FillCanvas(Window().BackgroundImage->Canvas(), kBackground);
        FillCanvas(Window().TitleImage->Canvas(), kTitle);
        Peer().StartGame();
    }
    // Clears the queries so no later test calls into this destroyed fixture.
    ~SysInfoScreenTest() override { SetSystemQueries({}); }

    static void FillCanvas(TCanvas& canvas, TColor colour) {
        // The brush is saved and restored so filling the window's own canvases does not alter the
        // drawing state other tests inspect.
        const TBrush brush = canvas.Brush;
        canvas.Brush = {colour, bsSolid};
        canvas.FillRect(Rect(0, 0, canvas.Width(), canvas.Height()));
        canvas.Brush = brush;
    }

    // Expected lines come from the same builders and the current fields, in screen order: version,
    // keyboard, load, physical and page file.
    std::vector<std::string> LinesFor(const std::string& versionLine) const {
        return {versionLine, KeyboardText(keyboardType), MemoryLoadLine(memory.MemoryLoad),
                PhysicalMemoryLine(memory), PageFileLine(memory)};
    }

    // Background, the 250 by 150 title at (75, 50), and each line centred on
    // x = 200 at y = 208, 232, 256, 280, 304, drawn in the 16-pixel white font.
    void ExpectScreen(const std::vector<std::string>& lines) {
        // The expected screen is built on a fresh 400 by 400 bitmap. It uses the window's own
        // font, changed only in height, so the glyphs render identically.
        TBitmap expected(400, 400);
        TCanvas& e = expected.Canvas();
        FillCanvas(e, kBackground);
        e.Brush = {kTitle, bsSolid};
        // Rect's right and bottom are exclusive, so (75, 50, 325, 200) covers exactly 250 by 150
        // pixels.
        e.FillRect(Rect(75, 50, 325, 200));
        e.Font = Window().OffScreen->Canvas().Font;
        e.Font.Height = 16;
        // A clear brush keeps TextOut from painting a box behind each line.
        e.Brush.Style = bsClear;
        const int ys[] = {208, 232, 256, 280, 304};
        for (size_t i = 0; i < lines.size(); ++i)
            e.TextOut(200 - e.TextWidth(lines[i]) / 2, ys[i], lines[i]);

        const TCanvas& actual = Window().OffScreen->Canvas();
        // Every mismatch is counted, but only the first position is reported, to keep the output
        // short.
        int mismatches = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                if (actual.Pixel(x, y) != e.Pixel(x, y) && mismatches++ == 0)
                    ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
        EXPECT_EQ(mismatches, 0);
    }

    // Counts white pixels in a half-open rectangle: right and bottom are excluded.
    int WhitePixelsIn(int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += Window().OffScreen->Canvas().Pixel(x, y) == clWhite;
        return count;
    }

    // Calls the click handler directly, so the menu item's enabled state plays no part.
    void Open() { Window().mnVersionInfoClick(Window().mnVersionInfo); }

    TOSVersionInfo version = Version(PLATFORM_LINUX, 6, 18, " Debian GNU/Linux 12 ", 44);
    bool versionOk = true;
    int keyboardType = 7;
    TMemoryStatus memory{3, 24ull << 30, 23ull << 30, 26ull << 30, 25ull << 30};
    uint32_t sizeSeen = 0;
    int flagSeen = -1;
    int versionQueries = 0;
    int memoryQueries = 0;
};

TEST_F(SysInfoScreenTest, ShowsTitleAndFiveCentredLines) {
    Open();
    // The window must fill in Size before asking for the version. 148 is the expected structure
    // size.
    EXPECT_EQ(sizeSeen, 148u);
    // The keyboard query is expected to be asked with flag 0.
    EXPECT_EQ(flagSeen, 0);
    ExpectScreen(LinesFor(VersionLine(version)));
    EXPECT_EQ(Peer().GameState(), gsSystemInfo);

    // The title's exact rectangle, (75, 50) to (325, 200).
    const TCanvas& screen = Window().OffScreen->Canvas();
    EXPECT_EQ(screen.Pixel(75, 50), kTitle);
    EXPECT_EQ(screen.Pixel(324, 199), kTitle);
    EXPECT_EQ(screen.Pixel(74, 50), kBackground);
    EXPECT_EQ(screen.Pixel(75, 49), kBackground);
    EXPECT_EQ(screen.Pixel(325, 199), kBackground);
    EXPECT_EQ(screen.Pixel(324, 200), kBackground);

    // Every line is inked, and only within its 24-pixel row.
    for (int y : {208, 232, 256, 280, 304})
        EXPECT_GT(WhitePixelsIn(0, y, 400, y + 17), 0) << y;
    // Nothing white appears above the first row or from 321 down. 321 is the last row's 304 plus
    // 17.
    EXPECT_EQ(WhitePixelsIn(0, 0, 400, 208), 0);
    EXPECT_EQ(WhitePixelsIn(0, 321, 400, 400), 0);
}

TEST_F(SysInfoScreenTest, ThePlayAreaReadsTheFiveLines) {
    Open();
    EXPECT_EQ(Window().MainScreen->ScreenText(), LinesFor(VersionLine(version)));
}

// Centred on the play area, each English line takes no more room than the
// Japanese one, or fits the area.
TEST_F(SysInfoScreenTest, InEnglishEachLineIsEnglishAndTakesNoMoreRoom) {
    TCanvas& canvas = Window().OffScreen->Canvas();
    canvas.Font.Height = 16;
    TMemoryStatus m{};
    m.TotalPhys = 24ull << 30;
    m.AvailPhys = 22ull << 30;
    m.TotalPageFile = 24ull << 30;
    m.AvailPageFile = 22ull << 30;
    // The Japanese text is taken before the English scope opens. The width check passes if the
    // English line is no wider than the Japanese one, or no wider than the 400-pixel area.
    const std::pair<std::function<std::string()>, const char*> cases[] = {
        {[] { return KeyboardText(0); }, "Could not read the keyboard information"},
        {[] { return KeyboardText(1); }, "IBM PC/XT compatible 83-key keyboard"},
        {[] { return KeyboardText(2); }, "Olivetti ICO 102-key keyboard"},
        {[] { return KeyboardText(3); }, "IBM AT compatible 84-key keyboard"},
        {[] { return KeyboardText(4); }, "IBM enhanced 101/102-key keyboard"},
        {[] { return KeyboardText(5); }, "Nokia 1050 compatible keyboard"},
        {[] { return KeyboardText(6); }, "Nokia 9140 compatible keyboard"},
        {[] { return KeyboardText(7); }, "Japanese keyboard"},
        {[] { return KeyboardText(8); }, "Unknown keyboard"},
        {[] { return PlatformName(9); }, "Unknown OS"},
        {[] { return VersionFailedLine(); }, "Could not read the OS information"},
        {[] { return MemoryLoadLine(37); }, "Memory load: 37%"},
        {[&] { return PhysicalMemoryLine(m); },
         "Physical (free / total): 22528.000000 / 24576.000000 MB"},
        {[&] { return PageFileLine(m); }, "Virtual (free / total): 22528.000000 / 24576.000000 MB"},
    };
    for (const auto& [line, english] : cases) {
        const std::string japanese = line();
        // The scope switches the language only for the rest of this loop pass.
        TLanguageScope scope(TLanguage::English);
        EXPECT_EQ(Cp932ToUtf8(line()), english);
        EXPECT_LE(canvas.TextWidth(line()), std::max(canvas.TextWidth(japanese), 400))
            << english << ": " << canvas.TextWidth(line()) << " against "
            << canvas.TextWidth(japanese);
    }
}

TEST_F(SysInfoScreenTest, LineIsCentredByItsMeasuredWidth) {
    // One narrow and one wide line in the same 16-pixel font: each starts at 200 - width / 2.
    keyboardType = 7;
    Open();
    TCanvas& c = Window().OffScreen->Canvas();
    ASSERT_EQ(c.Font.Height, 16);
    const std::string keyboard = KeyboardText(7);
    // Integer division: an odd width leaves the extra pixel on the right.
    const int left = 200 - c.TextWidth(keyboard) / 2;
    EXPECT_EQ(WhitePixelsIn(0, 232, left, 249), 0);
    EXPECT_EQ(WhitePixelsIn(left + c.TextWidth(keyboard), 232, 400, 249), 0);
    EXPECT_GT(WhitePixelsIn(left, 232, left + c.TextWidth(keyboard), 249), 0);
}

// Opening the screen sets the font height to 16. Colour, weight, pitch, brush, pen and copy mode
// are expected to keep the values they had before.
TEST_F(SysInfoScreenTest, ChangesOnlyTheFontHeight) {
    Open();
    const TCanvas& c = Window().OffScreen->Canvas();
    EXPECT_EQ(c.Font.Height, 16);
    EXPECT_EQ(c.Font.Color, clWhite);
    EXPECT_TRUE(c.Font.Bold);
    EXPECT_EQ(c.Font.Pitch, fpFixed);
    EXPECT_EQ(c.Brush.Style, bsClear);
    EXPECT_EQ(c.Pen.Color, clYellow);
    EXPECT_EQ(c.Pen.Width, 2);
    EXPECT_EQ(c.CopyMode, SRCCOPY);
}

TEST_F(SysInfoScreenTest, FailedQueriesGiveTheirTextsInThe16PixelFont) {
    // Both failure paths still draw five lines. The version line becomes the failure text, and
    // keyboard type 0 gives its own failure text.
    versionOk = false;
    keyboardType = 0;
    Open();
    EXPECT_EQ(Window().OffScreen->Canvas().Font.Height, 16);
    ExpectScreen(LinesFor(VersionFailedLine()));
    EXPECT_EQ(Peer().GameState(), gsSystemInfo);
}

TEST_F(SysInfoScreenTest, MemoryAbove4GiBShowsTrueMegabytes) {
    // Every amount here is above 4 GiB: 64 GiB shows as 65536 MB and 12 GiB as 12288 MB.
    memory = {81, 64ull << 30, 12ull << 30, 80ull << 30, 28ull << 30};
    Open();
    ExpectScreen(LinesFor(VersionLine(version)));
    EXPECT_EQ(Cp932ToUtf8(PhysicalMemoryLine(memory)),
              "物理メモリ (残り / 総量)：12288.000000 / 65536.000000 MB");
}

TEST_F(SysInfoScreenTest, LineWiderThanThePlayAreaIsClippedAtBothEdges) {
    // 100 wide letters push the version line past 400 pixels. Centring then starts it left of the
    // area, so ink reaches both the first and the last 8 columns.
    std::memset(version.ServicePack, 'W', 100);
    Open();
    TCanvas& c = Window().OffScreen->Canvas();
    ASSERT_GT(c.TextWidth(VersionLine(version)), 400);
    EXPECT_GT(WhitePixelsIn(0, 208, 8, 225), 0);
    EXPECT_GT(WhitePixelsIn(392, 208, 400, 225), 0);
    ExpectScreen(LinesFor(VersionLine(version)));
}

// The second Open queries the system again instead of reusing the first readings.
TEST_F(SysInfoScreenTest, OpeningAgainDrawsAfreshWithNewReadings) {
    Open();
    memory.MemoryLoad = 99;
    memory.AvailPhys = 1ull << 30;
    keyboardType = 4;
    Open();
    EXPECT_EQ(versionQueries, 2);
    EXPECT_EQ(memoryQueries, 2);
    ExpectScreen(LinesFor(VersionLine(version)));
}

// A sampled grid, every third column and seventh row, checks that the visible screen matches the
// off-screen canvas.
TEST_F(SysInfoScreenTest, IsPresentedWhole) {
    Open();
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 400; x += 3)
            ASSERT_EQ(Window().MainScreen->Canvas().Pixel(x, y),
                      Window().OffScreen->Canvas().Pixel(x, y))
                << x << ", " << y;
}

TEST_F(SysInfoScreenTest, EndsARunningGameWithoutSavingOrCounting) {
    // From gsReady, the first letter starts play and both letters count as hits.
    Peer().GameState() = gsReady;
    Key(VkLetter('A'));
    Key(VkLetter('B'));
    ASSERT_EQ(Peer().GameState(), gsPlaying);
    const std::vector<uint8_t> file = ReadDataFile();
    const TPlayerRecord player = Peer().Player();

    Open();
    EXPECT_EQ(Peer().GameState(), gsSystemInfo);
    // Letters no longer count, neither as hits nor as mistypes, and the timer leaves the screen.
    Key(VkLetter('C'));
    Key(VkLetter('Q'));
    Tick(200);
    EXPECT_EQ(Peer().HitCount(), 2);
    EXPECT_EQ(Peer().MissCount(), 0);
    EXPECT_EQ(Peer().GameState(), gsSystemInfo);
    ExpectScreen(LinesFor(VersionLine(version)));
    EXPECT_EQ(ReadDataFile(), file);
    EXPECT_EQ(std::memcmp(&Peer().Player(), &player, sizeof player), 0);

    // Space leaves the information screen for the intro and clears the hit count.
    Key(VK_SPACE);
    EXPECT_EQ(Peer().GameState(), gsIntro);
    EXPECT_EQ(Peer().HitCount(), 0);
}

TEST_F(SysInfoScreenTest, AFinishedGameKeepsWhatItsZRecorded) {
    Peer().GameState() = gsReady;
    // 26 letters, 100 ms apart, carry the game to gsFinishing. The file and PlayCount recorded at
    // that point must survive opening the screen.
    for (char c = 'A'; c <= 'Z'; ++c) {
        fakes.clock.Advance(100);
        Key(VkLetter(c));
    }
    ASSERT_EQ(Peer().GameState(), gsFinishing);
    const std::vector<uint8_t> file = ReadDataFile();
    const int32_t playCount = Peer().Player().PlayCount;

    Open();
    EXPECT_EQ(Peer().GameState(), gsSystemInfo);
    EXPECT_EQ(Peer().Player().PlayCount, playCount);
    EXPECT_EQ(ReadDataFile(), file);
}

TEST_F(SysInfoScreenTest, ReplacesEveryScreen) {
    // The list includes gsSystemInfo itself. The white fill makes any leftover drawing show up as
    // a mismatch.
    for (TGameState state :
         {gsIntro, gsReady, gsPlaying, gsFinishing, gsResults, gsRanking, gsSystemInfo}) {
        Peer().GameState() = state;
        FillCanvas(Window().OffScreen->Canvas(), clWhite);
        Open();
        EXPECT_EQ(Peer().GameState(), gsSystemInfo) << state;
        ExpectScreen(LinesFor(VersionLine(version)));
    }
}

TEST_F(SysInfoScreenTest, MenuCommandOpensTheScreen) {
    Peer().GameState() = gsPlaying;
    // Clicking through the menu item needs it enabled. Opening must query once and show no message
    // box.
    Window().mnVersionInfo->SetEnabled(true);
    Window().mnVersionInfo->Click();
    EXPECT_EQ(Peer().GameState(), gsSystemInfo);
    EXPECT_EQ(versionQueries, 1);
    EXPECT_TRUE(fakes.boxes.empty());
}

} // namespace
