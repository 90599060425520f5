/*
 * Checks the 32-byte name field of a player record. SetName must cut a name to at most 31 bytes
 * without splitting a double-byte character and must zero the rest of the field. NameOf and
 * SameName must read a field that has no zero byte as its longest whole prefix of at most 31
 * bytes. FreshPlayerRecord must start a record with no games and with the options it is given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text/text.h"
#include "players/defaults.h"
#include "players/names.h"

namespace {

TEST(PlayerName, ALongNameIsCutTo31BytesAndEndedWithinName) {
    TPlayerRecord r = {};
    // A known value outside the name field: a 40-byte name must leave it unchanged, so SetName
    // writes nothing beyond Name.
    r.PlayCount = 0x11223344;
    SetName(r, std::string(40, 'N'));
    EXPECT_EQ(NameOf(r), std::string(31, 'N'));
    EXPECT_EQ(r.Name[31], 0);
    EXPECT_EQ(r.PlayCount, 0x11223344);
}

TEST(PlayerName, TheCutNeverSplitsADoubleByteCharacter) {
    // One single byte plus fifteen double-byte characters is exactly 31 bytes, so one more
    // character cannot fit and is dropped whole.
    const std::string name = "A" + Cp932("あいうえおかきくけこさしすせそ"); // 1 + 30 bytes
    TPlayerRecord r = {};
    SetName(r, name + Cp932("た"));
    EXPECT_EQ(NameOf(r), name);
    // Here 2 + 30 = 32 bytes, and byte 31 is the lead byte of the last character, so the cut stops
    // at 30 bytes and keeps fourteen characters after the two letters.
    SetName(r, "AB" + Cp932("あいうえおかきくけこさしすせそ"));
    EXPECT_EQ(NameOf(r), "AB" + Cp932("あいうえおかきくけこさしす"
                                      "せ"));
}

TEST(PlayerName, ANameWithNoZeroReadsAsItsLongestWholePrefixOf31Bytes) {
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += Cp932("漢");
    struct Case {
        std::string name; // all 32 bytes of Name
        std::string read;
    };
    // Each case fills all 32 bytes with no zero. The read ends at 31 bytes or earlier, where a
    // lead byte would be left alone. SameName matches only that read form, never the raw 32 bytes.
    const Case cases[] = {
        {std::string(32, 'Y'), std::string(31, 'Y')},
        {sixteen, sixteen.substr(0, 30)}, // byte 31 would split the 16th character
        {"A" + sixteen.substr(0, 30) + "B", "A" + sixteen.substr(0, 30)},
        {std::string(31, 'Y') + "\x82", std::string(31, 'Y')},
    };
    for (const Case& c : cases) {
        TPlayerRecord r = {};
        std::memcpy(r.Name, c.name.data(), sizeof r.Name);
        EXPECT_EQ(NameOf(r), c.read);
        EXPECT_TRUE(SameName(r, c.read));
        EXPECT_FALSE(SameName(r, c.name));
    }
}

TEST(PlayerName, ANewNameClearsTheLeftoversOfTheOld) {
    TPlayerRecord r = {};
    SetName(r, "Longer name");
    SetName(r, "Ann");
    // Bytes of the longer old name must not survive past the new one: the field is the three new
    // bytes followed by 29 zeros.
    EXPECT_EQ(std::string(r.Name, sizeof r.Name), std::string("Ann") + std::string(29, '\0'));
}

TEST(FreshPlayerRecord, HasNoGamesARunOf250SecondsAndTheGivenOptions) {
    // The three flags land in SoundOn, TimeOn and NeedleOn in that order, as 0 or 1.
    const TPlayerRecord r = FreshPlayerRecord("Kai", false, true, true);
    EXPECT_EQ(NameOf(r), "Kai");
    EXPECT_EQ(r.PlayCount, 0);
    EXPECT_EQ(r.Misses, 0);
    EXPECT_EQ(r.Ticks[0], 0);
    // Place 13 at 130000 and place 25 at 250000 after place 0 fit a step of 10000 ms per place, a
    // run of 250 s.
    EXPECT_EQ(r.Ticks[13], 130000);
    EXPECT_EQ(r.Ticks[25] - r.Ticks[0], 250000);
    EXPECT_EQ(r.SoundOn, 0);
    EXPECT_EQ(r.TimeOn, 1);
    EXPECT_EQ(r.NeedleOn, 1);
}

} // namespace
