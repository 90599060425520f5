// The generated artwork, sound and help file as the game loads them.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "support/language/languagescope.h"

namespace {

// Joins ZV_ASSETS_DIR, a compile-time string, with the name; a name may include a subfolder, as in
// icons/16.png.
QString assetPath(const char* name) {
    return QStringLiteral(ZV_ASSETS_DIR "/") + name;
}

// Returns the whole file, or an empty array when it cannot be opened, which the size and emptiness
// checks then report.
QByteArray readAsset(const char* name) {
    QFile file(assetPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Reads size bytes at offset as a little-endian unsigned number, starting from the last byte: 0x01
// 0x02 with size 2 gives 0x0201, which is 513. offset + size must lie within bytes, and sizes
// above 4 would shift bytes out.
std::uint32_t le(const QByteArray& bytes, int offset, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return v;
}

// Decodes through Qt's image readers and records a failure without stopping when the file cannot
// be loaded.
QImage loadImage(const char* name) {
    QImage image(assetPath(name));
    EXPECT_FALSE(image.isNull()) << name;
    return image;
}

// Masks off the alpha byte, so black, white and cyan are judged on RGB alone.
bool isBlack(QRgb c) {
    return (c & 0xFFFFFFu) == 0;
}
bool isWhite(QRgb c) {
    return (c & 0xFFFFFFu) == 0xFFFFFFu;
}
bool isCyan(QRgb c) {
    return (c & 0xFFFFFFu) == 0x00FFFFu;
}

// Checks each BMP header at its fixed offsets, then that Qt loads the file at the same size.
TEST(Assets, BitmapsHaveTheirSizeAndDepth) {
    struct Expected {
        const char* name;
        int width;
        int height;
        int bitsPerPixel;
        std::uint32_t colours; // biClrUsed; 0 = not checked
    };
    const Expected files[] = {
        {"background.bmp", 400, 400, 8, 238}, {"alphabet.bmp", 832, 32, 8, 0},
        {"bomb.bmp", 512, 64, 8, 0},          {"bombmask.bmp", 512, 64, 1, 2},
        {"restore.bmp", 512, 64, 24, 0},      {"restoremask.bmp", 512, 64, 8, 0},
        {"target.bmp", 32, 64, 1, 2},         {"title.bmp", 250, 150, 8, 0},
        {"icon.bmp", 32, 32, 4, 16},
    };
    for (const Expected& e : files) {
        SCOPED_TRACE(e.name);
        const QByteArray bytes = readAsset(e.name);
        // 54 bytes cover the 14-byte file header plus the 40-byte info header read below.
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        // Bytes 2 to 5 hold the whole file's size, so a truncated or padded file fails here.
        EXPECT_EQ(le(bytes, 2, 4), static_cast<std::uint32_t>(bytes.size()));
        EXPECT_EQ(le(bytes, 14, 4), 40u); // BITMAPINFOHEADER
        EXPECT_EQ(static_cast<int>(le(bytes, 18, 4)), e.width);
        EXPECT_EQ(static_cast<int>(le(bytes, 22, 4)), e.height); // positive: bottom-up
        EXPECT_EQ(static_cast<int>(le(bytes, 28, 2)), e.bitsPerPixel);
        EXPECT_EQ(le(bytes, 30, 4), 0u); // uncompressed
        // biClrUsed is checked only where a nonzero count is expected: 238 for the background, 2
        // for the one-bit files and 16 for the icon.
        if (e.colours != 0) {
            EXPECT_EQ(le(bytes, 46, 4), e.colours);
        }
        const QImage image = loadImage(e.name);
        EXPECT_EQ(image.width(), e.width);
        EXPECT_EQ(image.height(), e.height);
    }
}

// The top-left pixel is a strong blue and the bottom-right black. Blue falls at every step of 50
// along the diagonal, from (50,50) against (0,0) up to (350,350) against (300,300).
TEST(Assets, BackgroundFadesFromBlueTopLeftToBlackBottomRight) {
    const QImage image = loadImage("background.bmp");
    ASSERT_EQ(image.colorCount(), 238);
    const QRgb topLeft = image.pixel(0, 0);
    EXPECT_GT(qBlue(topLeft), 200);
    EXPECT_GT(qBlue(topLeft), qRed(topLeft));
    EXPECT_GT(qBlue(topLeft), qGreen(topLeft));
    EXPECT_TRUE(isBlack(image.pixel(399, 399)));
    // Brightness falls along the diagonal.
    for (int i = 50; i < 400; i += 50)
        EXPECT_LT(qBlue(image.pixel(i, i)), qBlue(image.pixel(i - 50, i - 50))) << i;
}

// Wherever a mask is white the sprite must be black, or it would show through as a box.
TEST(Assets, SpriteMasksMatchTheirImagesFrameByFrame) {
    struct Pair {
        const char* image;
        const char* mask;
        int frames;
        int frameWidth;
        int frameHeight;
        int maskTop; // the target keeps its mask below the image
        bool exact;  // mask black exactly where the image has ink
    };
    const Pair pairs[] = {
        {"bomb.bmp", "bombmask.bmp", 8, 64, 64, 0, true},
        {"restore.bmp", "restoremask.bmp", 8, 64, 64, 0, true},
        {"target.bmp", "target.bmp", 1, 32, 32, 32, false},
    };
    for (const Pair& p : pairs) {
        const QImage image = loadImage(p.image);
        const QImage mask = loadImage(p.mask);
        for (int f = 0; f < p.frames; ++f) {
            SCOPED_TRACE(std::string(p.image) + " frame " + std::to_string(f));
            // Counts, per frame, the mask pixels that are neither black nor white, white mask over
            // ink, and black mask with no ink beneath it.
            int notBlackOrWhite = 0;
            int showsThrough = 0;
            int uncovered = 0;
            int ink = 0;
            for (int y = 0; y < p.frameHeight; ++y) {
                for (int x = f * p.frameWidth; x < (f + 1) * p.frameWidth; ++x) {
                    // For the target, maskTop is 32, so the mask pixel comes from the lower half
                    // of the same file.
                    const QRgb m = mask.pixel(x, y + p.maskTop);
                    const bool hasInk = !isBlack(image.pixel(x, y));
                    ink += hasInk;
                    notBlackOrWhite += !isBlack(m) && !isWhite(m);
                    showsThrough += isWhite(m) && hasInk;
                    uncovered += isBlack(m) && !hasInk;
                }
            }
            EXPECT_GT(ink, 0);
            EXPECT_EQ(notBlackOrWhite, 0);
            EXPECT_EQ(showsThrough, 0);
            // Only exact pairs need the mask to cover nothing but ink; the target's mask may reach
            // beyond its marker.
            if (p.exact) {
                EXPECT_EQ(uncovered, 0);
            }
        }
    }
}

// The upper 32 rows must be white exactly inside the marker's eight blocks, the lower 32 exactly
// inside the mask's five blocks, and black everywhere else.
TEST(Assets, TargetMarkerAndMaskArePixelExact) {
    struct Block {
        int x0, x1, y0, y1; // inclusive
    };
    const Block marker[] = {
        {1, 10, 1, 2},  {21, 30, 1, 2},   {1, 2, 3, 10},   {29, 30, 3, 10},
        {1, 2, 21, 28}, {29, 30, 21, 28}, {1, 10, 29, 30}, {21, 30, 29, 30},
    };
    const Block mask[] = {
        {12, 19, 0, 3}, {12, 19, 28, 31}, {4, 27, 4, 11}, {4, 27, 20, 27}, {0, 31, 12, 19},
    };
    auto white = [](const auto& blocks, int x, int y) {
        for (const Block& b : blocks) {
            if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1)
                return true;
        }
        return false;
    };
    const QImage image = loadImage("target.bmp");
    ASSERT_EQ(image.size(), QSize(32, 64));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Mask rows are shifted up by 32 so that the same block coordinates apply.
            const bool expected = y < 32 ? white(marker, x, y) : white(mask, x, y - 32);
            const QRgb c = image.pixel(x, y);
            EXPECT_TRUE(expected ? isWhite(c) : isBlack(c)) << "x " << x << " y " << y;
        }
    }
}

// Every pixel of the eight 64-pixel frames is white, cyan or black. Frames 0 to 2 have white and
// no cyan; frames 3 to 7 have some cyan.
TEST(Assets, RestoreIsAWhiteSweepThenCyanSparkles) {
    const QImage image = loadImage("restore.bmp");
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        int white = 0;
        int cyan = 0;
        int other = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = f * 64; x < (f + 1) * 64; ++x) {
                const QRgb c = image.pixel(x, y);
                white += isWhite(c);
                cyan += isCyan(c);
                other += !isWhite(c) && !isCyan(c) && !isBlack(c);
            }
        }
        EXPECT_EQ(other, 0);
        if (f < 3) {
            EXPECT_GT(white, 0);
            EXPECT_EQ(cyan, 0);
        } else {
            EXPECT_GT(cyan, 0);
        }
    }
}

// Counts non-black pixels per frame; the area must rise from frame 0 to frame 3 and fall from
// frame 3 to frame 7.
TEST(Assets, BombFireballGrowsThenShrinks) {
    const QImage image = loadImage("bomb.bmp");
    int area[8] = {};
    for (int f = 0; f < 8; ++f) {
        for (int y = 0; y < 64; ++y) {
            for (int x = f * 64; x < (f + 1) * 64; ++x)
                area[f] += !isBlack(image.pixel(x, y));
        }
    }
    for (int f = 1; f < 8; ++f) {
        if (f <= 3) {
            EXPECT_GT(area[f], area[f - 1]) << f;
        } else {
            EXPECT_LT(area[f], area[f - 1]) << f;
        }
    }
}

// Checks a canonical 44-byte WAV header: RIFF size equal to the file size less 8, format 1, one
// channel, 22050 Hz, 16 bits, and a data chunk that runs to the end of the file.
TEST(Assets, ExplosionIsShortMonoPcm) {
    const QByteArray wav = readAsset("bomb.wav");
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.mid(0, 4), QByteArray("RIFF"));
    EXPECT_EQ(le(wav, 4, 4), static_cast<std::uint32_t>(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(le(wav, 20, 2), 1u); // PCM
    EXPECT_EQ(le(wav, 22, 2), 1u); // mono
    EXPECT_EQ(le(wav, 24, 4), 22050u);
    EXPECT_EQ(le(wav, 34, 2), 16u);
    ASSERT_EQ(wav.mid(36, 4), QByteArray("data"));
    const std::uint32_t bytes = le(wav, 40, 4);
    ASSERT_EQ(bytes, static_cast<std::uint32_t>(wav.size() - 44));
    // Each 16-bit mono sample takes two bytes: 8820 data bytes give 4410 samples, 0.2 seconds.
    const double seconds = bytes / 2 / 22050.0;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 0.5);
    int peak = 0;
    // Reads each sample as a signed 16-bit value; the negation happens in int, so -32768 gives
    // 32768 without overflow.
    for (int i = 44; i + 1 < wav.size(); i += 2) {
        const auto s = static_cast<std::int16_t>(le(wav, i, 2));
        peak = std::max(peak, s < 0 ? -s : static_cast<int>(s));
    }
    EXPECT_GT(peak, 16000);
}

// The Qt resource file must use the /pictures prefix and list each bitmap in its own file element.
TEST(Assets, ResourceFileListsEveryBitmap) {
    const QByteArray qrc = readAsset("assets.qrc");
    EXPECT_TRUE(qrc.contains("prefix=\"/pictures\""));
    for (const char* name :
         {"background.bmp", "alphabet.bmp", "bomb.bmp", "bombmask.bmp", "restore.bmp",
          "restoremask.bmp", "target.bmp", "title.bmp", "icon.bmp"}) {
        EXPECT_TRUE(qrc.contains(QByteArray("<file>") + name + "</file>")) << name;
    }
}

// The Japanese help must survive a UTF-8 round trip, declare utf-8, have anchor 1, and contain
// each listed caption and phrase.
TEST(Assets, HelpFileIsUtf8HtmlWithTopicOne) {
    const QByteArray help = readAsset("Zrkvexo.hlp");
    ASSERT_FALSE(help.isEmpty());
    EXPECT_EQ(QString::fromUtf8(help).toUtf8(), help); // valid UTF-8 survives a round trip
    for (const char* phrase :
         {"<meta charset=\"utf-8\">", "<a name=\"1\">", "新規登録：", "決定", "削除",
          "Hit space key.", "ランキングVexo", "タイムトライアルVexo", "効果音", "タイム表示",
          "タイム針表示", "メニュー", "バージョン情報", "ヘルプ", "プレイヤー変更", "終了"}) {
        EXPECT_TRUE(help.contains(phrase)) << phrase;
    }
}

// The English help names every control and menu command as the English window does.
TEST(Assets, EnglishHelpFileNamesTheControlsByTheirEnglishCaptions) {
    const QByteArray help = readAsset("Zrkvexo.en.hlp");
    ASSERT_FALSE(help.isEmpty());
    EXPECT_EQ(QString::fromUtf8(help).toUtf8(), help);
    EXPECT_TRUE(help.contains("<html lang=\"en\">"));
    EXPECT_TRUE(help.contains("<a name=\"1\">"));
    // English stays in force until the scope ends, so Tr returns the English captions.
    TLanguageScope english(TLanguage::English);
    for (const char* caption : {"新規登録：", "決定", "削除", "ランキングVexo",
                                "タイムトライアルVexo", "効果音", "タイム表示", "タイム針表示",
                                "メニュー", "バージョン情報", "ヘルプ", "プレイヤー変更", "終了"}) {
        const std::string translated = Tr("MainWin", caption);
        // A caption equal to its Cp932 form means no translation was found, which would make the
        // help check below pointless.
        EXPECT_NE(translated, Cp932(caption));
        EXPECT_TRUE(help.contains(translated.c_str())) << translated;
    }
}

// Each help tells of the progress window, of the history beside the data file
// (a backup needs both), of the CSV, of the keys, and that deleting a player
// with runs asks first.
TEST(Assets, BothHelpFilesTellOfTheHistoryItsExportAndTheKeys) {
    // told lists phrases each help must contain; stale is one phrase it must no longer contain.
    struct Case {
        const char* file;
        std::vector<const char*> told;
        const char* stale;
    };
    const Case cases[] = {
        {"Zrkvexo.hlp",
         {"成績グラフ", "history.db", "CSV に書き出す", "--export-runs", "F1", "Ctrl+Q",
          "記録 N 回分を削除しますか？"},
         "確認なしにすぐ削除します"},
        {"Zrkvexo.en.hlp",
         {"Progress", "history.db", "Export CSV", "--export-runs", "F1", "Ctrl+Q",
          "N recorded runs?"},
         "without asking"},
    };
    for (const Case& c : cases) {
        const QByteArray help = readAsset(c.file);
        for (const char* phrase : c.told)
            EXPECT_TRUE(help.contains(phrase)) << c.file << ": " << phrase;
        EXPECT_FALSE(help.contains(c.stale)) << c.file << ": " << c.stale;
    }
}

// The desktop's icons: the window icon's design on a transparent ground.
TEST(Assets, DesktopIconsAreTransparentPngsAtTheThemesSizes) {
    const QImage window = loadImage("icon.bmp");
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name = "icons/" + std::to_string(size) + ".png";
        const QByteArray bytes = readAsset(name.c_str());
        // The 8-byte PNG signature.
        ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n")) << name;
        const QImage icon = QImage::fromData(bytes, "PNG");
        ASSERT_EQ(icon.size(), QSize(size, size)) << name;
        ASSERT_TRUE(icon.hasAlphaChannel()) << name;
        // The corner pixel must be fully transparent. A point at the horizontal centre, size / 16
        // rows above the last row, must be fully opaque: for size 32 that point is (16, 29).
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << name << ": the plate's rounded corner";
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size - 1 - size / 16)), 255) << name;
        if (size == 32) {
            // Drawn like the 16-colour window icon: near it wherever that is opaque.
            int near = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const QRgb a = icon.pixel(x, y), b = window.pixel(x, y);
                    if (qAlpha(a) == 255 && std::abs(qRed(a) - qRed(b)) < 48 &&
                        std::abs(qGreen(a) - qGreen(b)) < 48 && std::abs(qBlue(a) - qBlue(b)) < 48)
                        ++near;
                }
            // More than 768 of the 1024 pixels must be opaque and within 48 of the window icon in
            // every channel.
            EXPECT_GT(near, 32 * 32 * 3 / 4);
        }
    }
    // Reads the SVG as XML: the root must be svg with a 32 by 32 viewBox, and every path start
    // element is counted through to the end.
    QXmlStreamReader svg(readAsset("icons/scalable.svg"));
    ASSERT_TRUE(svg.readNextStartElement());
    EXPECT_EQ(svg.name(), QStringLiteral("svg"));
    EXPECT_EQ(svg.attributes().value("viewBox"), QStringLiteral("0 0 32 32"));
    int paths = 0;
    while (!svg.atEnd())
        if (svg.readNext() == QXmlStreamReader::StartElement &&
            svg.name() == QStringLiteral("path"))
            ++paths;
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_EQ(paths, 4); // Z and V, each an outline and a fill
}

} // namespace
