/*
 * Checks conversion between UTF-8 and code page 932. Plain conversion returns nothing when a
 * character has no form. The exact variant also refuses characters whose bytes read back as
 * another character. The typed variant converts every character it can, writes ? for the rest and
 * names the first of them. Cutting to a byte limit never splits a double-byte character, and this
 * relies on the lead-byte test.
 */
#include <gtest/gtest.h>

#include "platform/text/text.h"

TEST(Text, RoundTripsJapaneseThroughCodePage932) {
    const std::string utf8 = "プレイヤーを選んでください";
    auto cp932 = Utf8ToCp932(utf8);
    ASSERT_TRUE(cp932);
    EXPECT_EQ(cp932->size(), 26u); // 13 double-byte characters
    EXPECT_EQ(Cp932ToUtf8(*cp932), utf8);
}

TEST(Text, HalfWidthKatakanaIsOneByteEach) {
    EXPECT_EQ(Cp932("ﾌｧｲﾙ"), "\xCC\xA7\xB2\xD9");
}

TEST(Text, RefusesWhatCodePage932CannotHold) {
    EXPECT_FALSE(Utf8ToCp932("emoji \xF0\x9F\x98\x80"));
    EXPECT_FALSE(Utf8ToCp932("\xED\x95\x9C")); // Hangul
}

// Each refused character here is one whose code page 932 bytes read back as a different character.
// Utf8ToCp932Exact accepts only characters that come back as themselves, such as the partner on
// the line after each refused one.
TEST(Text, ExactConversionRefusesCharactersThatComeBackAsOthers) {
    struct Case {
        const char* utf8;
        const char* cp932; // nullptr: refused
    };
    const Case cases[] = {
        {"\u2212", nullptr},
        {"\uFF0D", "\x81\x7C"}, // minus sign; full-width hyphen-minus
        {"\u00A5", nullptr},
        {"\\", "\\"}, // yen sign; backslash
        {"\u301C", nullptr},
        {"\uFF5E", "\x81\x60"}, // wave dash; full-width tilde
        {"\u2016", nullptr},
        {"\u2225", "\x81\x61"}, // double vertical line; parallel to
        {"\u00AC", nullptr},
        {"\uFFE2", "\x81\xCA"},        // not sign; full-width not sign
        {"\xF0\x9F\x98\x80", nullptr}, // no form at all
        {"Taro", "Taro"},
        {"漢字", "\x8A\xBF\x8E\x9A"},
    };
    for (const Case& c : cases) {
        const auto exact = Utf8ToCp932Exact(c.utf8);
        if (c.cp932)
            EXPECT_EQ(exact, std::optional<std::string>(c.cp932)) << c.utf8;
        else
            EXPECT_FALSE(exact) << c.utf8;
    }
}

// Both of the first two rows give identical bytes: the characters in the first row are written
// with the bytes of their counterparts in the second. A character with no form at all becomes ?,
// and refused holds only the first such character.
TEST(Text, TypedTextTakesTheBytesOfJisFormsAndNamesTheFirstCharacterWithoutAForm) {
    struct Case {
        const char* utf8;
        const char* cp932;
        const char* refused;
    };
    const Case cases[] = {
        {"\u301C\u2016\u2212\u00A2\u00A3\u00AC\u2014",
         "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x5C", ""},
        {"\uFF5E\u2225\uFF0D\uFFE0\uFFE1\uFFE2\u2015",
         "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x5C", ""},
        {"Taro \u6F22", "Taro \x8A\xBF", ""},
        {"a\U00020BB7b\u00E9", "a?b?", "\U00020BB7"}, // the first of two
        {"\u3094", "?", "\u3094"},
        {"\u00A5", "?", "\u00A5"}, // code page 932 reads its byte as a backslash
        {"\xF0\x9F\x98\x80!", "?!", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        const TTypedCp932 typed = TypedToCp932(c.utf8);
        EXPECT_EQ(typed.cp932, c.cp932) << c.utf8;
        EXPECT_EQ(typed.refused, c.refused) << c.utf8;
    }
}

// CutCp932 keeps at most limit bytes and drops any double-byte character that would cross the
// limit. For example, "a" plus kanji cut at 2 keeps only "a", and at 3 keeps "a" and the first
// kanji. A lead byte at the end with no second byte is dropped as well.
TEST(Text, ACutNeverSplitsADoubleByteCharacter) {
    const std::string kanji = Cp932("漢字"); // two double-byte characters
    struct Case {
        std::string cp932;
        size_t limit;
        std::string cut;
    };
    const Case cases[] = {
        {"abc", 2, "ab"},        {"a" + kanji, 2, "a"}, {"a" + kanji, 3, "a" + kanji.substr(0, 2)},
        {kanji, 4, kanji},       {"ab\x82", 5, "ab"}, // a lead byte without its second byte
        {"\xB1\xB2", 1, "\xB1"},                      // half-width katakana are single bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutCp932(c.cp932, c.limit), c.cut) << c.cp932 << " " << c.limit;
    // The checks pin both ends of the lead-byte ranges 0x81 to 0x9F and 0xE0 to 0xFC, and the
    // bytes just outside each of them.
    EXPECT_TRUE(Cp932LeadByte(0x81));
    EXPECT_TRUE(Cp932LeadByte(0x9F));
    EXPECT_TRUE(Cp932LeadByte(0xE0));
    EXPECT_TRUE(Cp932LeadByte(0xFC));
    EXPECT_FALSE(Cp932LeadByte(0x80));
    EXPECT_FALSE(Cp932LeadByte(0xA0));
    EXPECT_FALSE(Cp932LeadByte(0xDF));
    EXPECT_FALSE(Cp932LeadByte(0xFD));
}
