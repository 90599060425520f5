/*
 * Tests the language layer: choosing English or Japanese from locale environment variables,
 * looking texts up by context in the English catalogue, and making the toolkit's own strings
 * follow the game's language. It also covers placing arguments and plural counts per language and
 * naming localized files. TLanguageScope switches the current language for one block, and the
 * tests check that Japanese is current again after it. Texts pass through as cp932, hence the
 * Cp932 and Cp932ToUtf8 conversions.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <map>
#include <span>
#include <string>

#include "history/texts.h"
#include "platform/language/locale.h"
#include "platform/language/translate.h"
#include "platform/text/text.h"
#include "support/language/languagescope.h"

namespace {

TEST(LanguageOfLocale, EnglishForAnEnglishLocaleJapaneseForEverythingElse) {
    using Environment = std::map<std::string, std::string>;
    struct Case {
        Environment environment;
        TLanguage language;
    };
    const TLanguage en = TLanguage::English, ja = TLanguage::Japanese;
    // For LANG, only the language code "en" counts as English, with or without territory, codeset
    // or modifier. "english", C, C.UTF-8, POSIX, other languages and no variable at all give
    // Japanese.
    const Case cases[] = {
        {{}, ja},
        {{{"LANG", "en_US.UTF-8"}}, en},
        {{{"LANG", "en"}}, en},
        {{{"LANG", "en_GB@euro"}}, en},
        {{{"LANG", "ja_JP.UTF-8"}}, ja},
        {{{"LANG", "C"}}, ja},
        {{{"LANG", "C.UTF-8"}}, ja},
        {{{"LANG", "POSIX"}}, ja},
        {{{"LANG", "de_DE.UTF-8"}}, ja},
        {{{"LANG", "english"}}, ja},
        // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, en},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, ja},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, ja},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, en},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}}, en},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}, ja},
        // LANGUAGE: the first language of the list we have, unless the locale is C.
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en"}}, en},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja"}}, ja},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:fr:en_GB:ja"}}, en},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:ja:en"}}, ja},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de"}}, ja},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, en},
        {{{"LANG", "C"}, {"LANGUAGE", "en"}}, ja},
        {{{"LANGUAGE", "en"}}, ja},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.environment)
            shown += name + "=" + value + " ";
        // An unset variable yields nullptr, as getenv would, so LanguageOfLocale sees each
        // environment exactly as listed.
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(LanguageOfLocale(lookup), c.language) << shown;
    }
}

TEST(Tr, JapaneseAsWrittenEnglishFromItsCatalogue) {
    struct Case {
        const char* context;
        const char* source;
        const char* english;
    };
    // The context is part of the lookup key: ランキング is translated under "game" but not under
    // "players".
    const Case cases[] = {
        {"game", "ランキング", "Ranking"},
        {"game", "１打平均　　：", "Per key: "},
        {"players", "プレイヤーを選択してください", "Please choose a player"},
        {"sysinfo", "日本語キーボード", "Japanese keyboard"},
        {"forms", "ヘルプ", "Help"},
        // A text the catalogue does not know, or knows in another context, stays Japanese.
        {"game", "まだ訳のない文", "まだ訳のない文"},
        {"players", "ランキング", "ランキング"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tr(c.context, c.source), Cp932(c.source)) << c.source;
        {
            TLanguageScope english(TLanguage::English);
            EXPECT_EQ(CurrentLanguage(), TLanguage::English);
            EXPECT_EQ(Tr(c.context, c.source), Cp932(c.english)) << c.source;
        }
        // Leaving the scope must restore Japanese, both as the current language and in what Tr
        // returns.
        EXPECT_EQ(CurrentLanguage(), TLanguage::Japanese);
        EXPECT_EQ(Tr(c.context, c.source), Cp932(c.source)) << c.source << ", back in Japanese";
    }
}

// The English catalogue built into the program reads every message of its
// source as written there: one the build embedded half written reads Japanese.
TEST(SetLanguage, TheEmbeddedEnglishCatalogueHoldsEveryMessageOfItsSource) {
    // Reads the Qt Linguist source of the English catalogue and compares each finished message
    // with what QCoreApplication::translate returns in English.
    QFile source(QString::fromUtf8(ZV_TRANSLATIONS_DIR "/zorvik-vexo_en.ts"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    TLanguageScope english(TLanguage::English);
    QXmlStreamReader ts(&source);
    QByteArray context, text;
    QString translation;
    bool plural = false;
    QStringList forms;     // a plural message's: for 1, then for 2
    bool finished = false; // not marked unfinished, vanished or obsolete
    int messages = 0;
    // Runs at each closing message tag. A non-plural message compares its one translation; a
    // plural message compares form n with the translation asked for count n, after %n is replaced
    // by n.
    const auto check = [&] {
        SCOPED_TRACE(context.toStdString() + ": " + text.toStdString());
        ++messages;
        if (!plural) {
            EXPECT_EQ(QCoreApplication::translate(context, text).toStdString(),
                      translation.toStdString());
        }
        for (int n = 1; n <= forms.size(); ++n)
            EXPECT_EQ(QCoreApplication::translate(context, text, nullptr, n).toStdString(),
                      QString(forms[n - 1])
                          .replace(QStringLiteral("%n"), QString::number(n))
                          .toStdString());
    };
    while (!ts.atEnd()) {
        ts.readNext();
        // `finished` still holds the value read from this message's translation tag, so a message
        // flagged unfinished, vanished or obsolete is not checked.
        if (ts.isEndElement() && ts.name() == QStringLiteral("message") && finished)
            check();
        if (!ts.isStartElement())
            continue;
        if (ts.name() == QStringLiteral("name")) {
            context = ts.readElementText().toUtf8();
        } else if (ts.name() == QStringLiteral("message")) {
            plural = ts.attributes().value(QStringLiteral("numerus")) == QStringLiteral("yes");
            forms.clear();
        } else if (ts.name() == QStringLiteral("source")) {
            text = ts.readElementText().toUtf8();
        } else if (ts.name() == QStringLiteral("translation")) {
            // Any type attribute on the translation marks the message as not finished.
            finished = !ts.attributes().hasAttribute(QStringLiteral("type"));
            // A plural message's text sits in its numerusform children, which are collected
            // separately.
            if (!plural)
                translation = ts.readElementText();
        } else if (ts.name() == QStringLiteral("numerusform")) {
            forms << ts.readElementText();
        }
    }
    ASSERT_FALSE(ts.hasError()) << ts.errorString().toStdString();
    // More than 100 messages shows the parse really walked the catalogue and did not end early
    // while checking nothing.
    EXPECT_GT(messages, 100);
}

TEST(SetLanguage, TheToolkitsOwnButtonsSpeakTheGamesLanguage) {
    // QFileDialog's "&Save" is the toolkit's own string, so SetLanguage must also switch the
    // toolkit's translations.
    const auto save = [] { return QCoreApplication::translate("QFileDialog", "&Save"); };
    SetLanguage(TLanguage::Japanese);
    EXPECT_EQ(save(), QString::fromUtf8("保存(&S)"));
    {
        TLanguageScope english(TLanguage::English);
        EXPECT_EQ(save(), QStringLiteral("&Save"));
    }
    EXPECT_EQ(save(), QString::fromUtf8("保存(&S)"));
}

TEST(Tr, ANumberStandsWhereEachLanguagePutsIt) {
    // Japanese places the rank before 位 and English after "No."; Arg fills %1 wherever the
    // translation puts it.
    EXPECT_EQ(Cp932ToUtf8(Arg(Tr("game", "%1位にランクイン!!"), "3")), "3位にランクイン!!");
    TLanguageScope english(TLanguage::English);
    EXPECT_EQ(Arg(Tr("game", "%1位にランクイン!!"), "3"), "Ranked No. 3!!");
    EXPECT_EQ(Arg(Tr("players", "ﾌｧｲﾙ %1 は壊れています"), "userdata.dat"),
              "The file userdata.dat is damaged");
}

// A count takes the plural form of each language; Japanese has only one.
TEST(Tr, ACountTakesItsLanguagesPluralForm) {
    struct Case {
        int64_t count;
        const char* japanese;
        const char* english;
    };
    // A count of 0 takes the English plural "runs", while Japanese uses 回 for every count.
    const Case summaries[] = {
        {1, "1 回。最新 3.2 秒、最短 3.2 秒、直近10回の平均 3.2 秒",
         "1 run. Latest 3.2 s, best 3.2 s, average of the last 10 3.2 s"},
        {2, "2 回。最新 3.2 秒、最短 3.2 秒、直近10回の平均 3.2 秒",
         "2 runs. Latest 3.2 s, best 3.2 s, average of the last 10 3.2 s"},
        {0, "0 回。最新 3.2 秒、最短 3.2 秒、直近10回の平均 3.2 秒",
         "0 runs. Latest 3.2 s, best 3.2 s, average of the last 10 3.2 s"},
    };
    // The name itself contains %n and must come out unchanged, so only the count placeholder of
    // the message is replaced.
    const Case deletions[] = {
        {1, "「Kenji%n」と記録 1 回分を削除しますか？", "Delete \"Kenji%n\" and 1 recorded run?"},
        {12, "「Kenji%n」と記録 12 回分を削除しますか？",
         "Delete \"Kenji%n\" and 12 recorded runs?"},
    };
    const auto summary = [](int64_t n) { return ProgressSummary(n, "3.2", "3.2", "3.2"); };
    const auto deletion = [](int64_t n) { return DeleteWithRunsQuestion("Kenji%n", n); };
    // The unary plus turns each captureless lambda into a plain function pointer, so both pairs
    // have one type and fit one initializer list.
    for (const auto& [cases, text] : {std::pair{std::span<const Case>(summaries), +summary},
                                      std::pair{std::span<const Case>(deletions), +deletion}})
        for (const Case& c : cases) {
            EXPECT_EQ(Cp932ToUtf8(text(c.count)), c.japanese);
            TLanguageScope english(TLanguage::English);
            EXPECT_EQ(text(c.count), c.english);
        }
}

TEST(LocalizedFileName, EnglishFilesCarryTheLanguageBeforeTheExtension) {
    // "en" goes before the last extension, or is appended when there is none; a dot in the
    // directory part, as in "./help", is not taken as an extension.
    const std::pair<const char*, const char*> cases[] = {
        {"Zrkvexo.hlp", "Zrkvexo.en.hlp"},
        {"help/Zrkvexo.hlp", "help/Zrkvexo.en.hlp"},
        {"README", "README.en"},
        {"./help", "./help.en"},
    };
    for (const auto& [file, english] : cases) {
        EXPECT_EQ(LocalizedFileName(file), file);
        TLanguageScope scope(TLanguage::English);
        EXPECT_EQ(LocalizedFileName(file), english);
    }
}

} // namespace
