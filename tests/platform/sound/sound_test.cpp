/*
 * Tests the media player against the real wave device. A bundled sound must open and play even
 * with no sound server to reach. Missing, empty, non-audio, truncated, overlong, header-lying,
 * FIFO and device files must be refused with a localized EMediaDeviceError, leaving the player not
 * ready. Wave builds PCM files with a chosen header, and RealSoundTest gives each test a temporary
 * directory and a PULSE_SERVER pointing at a socket that does not exist. Peak resident memory is
 * compared around some opens to show that refused files are not read in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/process/exception.h"
#include "platform/sound/sound.h"
#include "platform/text/text.h"
#include "support/language/languagescope.h"

namespace {

namespace fs = std::filesystem;

// A PCM wave file of `frames` frames of a loud square wave whose header
// declares `declaredFrames` (the same when 0).
std::string Wave(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames,
                 uint32_t declaredFrames = 0) {
    // Writes `value` low byte first, as the wave header fields are little-endian.
    auto le = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(value >> (8 * i) & 0xff);
    };
    // For example, 2 channels of 16 bits give 4 bytes per frame.
    const uint32_t frameBytes = channels * bits / 8;
    // The declared size may exceed what is written, so a header can claim an hour while the file
    // holds only 4410 frames.
    const uint32_t dataBytes = (declaredFrames ? declaredFrames : frames) * frameBytes;
    std::string out = "RIFF";
    // The RIFF size counts everything after this field: 4 bytes of WAVE, 24 of fmt chunk and 8 of
    // data chunk header, which make 36, plus the data.
    le(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    le(out, 16, 4);
    // Format 1 is integer PCM.
    le(out, 1, 2);
    le(out, channels, 2);
    le(out, rate, 4);
    le(out, rate * frameBytes, 4);
    le(out, frameBytes, 2);
    le(out, bits, 2);
    out += "data";
    le(out, dataBytes, 4);
    for (uint32_t i = 0; i < frames * frameBytes; ++i)
        out += static_cast<char>(i / frameBytes / 20 % 2 ? 0x10 : 0xf0);
    return out;
}

// The real device, in a directory of its own, with no sound server to reach.
class RealSoundTest : public ::testing::Test {
  protected:
    RealSoundTest() {
        // An empty factory makes the player use the real wave device.
        SetWaveDeviceFactory({});
        // The process id in the name keeps concurrent test processes out of each other's
        // directories.
        dir_ = fs::temp_directory_path() / ("zv-sound-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The earlier value is kept so the destructor can restore it, or unset the variable if
        // there was none.
        previousServer_ = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
        setenv("PULSE_SERVER", ("unix:" + (dir_ / "no-such-socket").string()).c_str(), 1);
    }
    ~RealSoundTest() override {
        if (previousServer_.empty())
            unsetenv("PULSE_SERVER");
        else
            setenv("PULSE_SERVER", previousServer_.c_str(), 1);
        fs::remove_all(dir_);
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }

    fs::path dir_;
    std::string previousServer_;
};

TEST_F(RealSoundTest, TheSoundFileOpensAndPlaysSilentlyWithoutASoundServer) {
    TMediaPlayer player;
    player.FileName = ZV_ASSETS_DIR "/bomb.wav";
    ASSERT_NO_THROW(player.Open());
    EXPECT_EQ(player.Mode(), mpStopped);
    player.Play();
    EXPECT_EQ(player.Mode(), mpPlaying);
    player.SetPosition(0);
    EXPECT_EQ(player.Mode(), mpStopped);
}

TEST_F(RealSoundTest, ABadSoundFileIsReportedInPlainWords) {
    struct Case {
        const char* name;
        std::string bytes; // nothing written when empty and `missing`
        bool missing;
        const char* message;
    };
    // cut.wav is built with an explicit length of 16, so the string keeps its embedded zero bytes
    // instead of stopping at the first one.
    const Case cases[] = {
        {"bomb.wav", "", true, "サウンドファイル %s を開けません"},
        {"empty.wav", "", false, "サウンドファイル %s は再生できる音声ファイルではありません"},
        {"text.wav", "this is no sound", false,
         "サウンドファイル %s は再生できる音声ファイルではありません"},
        {"cut.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16), false,
         "サウンドファイル %s は再生できる音声ファイルではありません"},
        // Too long for a hit: refused, the second from its header alone.
        {"six-seconds.wav", Wave(1, 8000, 8, 6 * 8000), false,
         "サウンドファイル %s は再生できる音声ファイルではありません"},
        {"an-hour.wav", Wave(2, 44100, 16, 4410, 3600 * 44100), false,
         "サウンドファイル %s は再生できる音声ファイルではありません"},
    };
    for (const Case& c : cases) {
        // A missing case only builds the path and never creates the file.
        const std::string file = c.missing ? (dir_ / c.name).string() : Write(c.name, c.bytes);
        TMediaPlayer player;
        player.FileName = file;
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, file);
        try {
            player.Open();
            ADD_FAILURE() << c.name << " opened";
        } catch (const EMediaDeviceError& e) {
            EXPECT_EQ(Cp932ToUtf8(e.what()), expected) << c.name;
        }
        EXPECT_EQ(player.Mode(), mpNotReady) << c.name;
    }
}

// The most memory the process has ever held, in KB.
long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What is no sound file of a hit's size is refused at once, by what the
// system says of it, before a byte of it is decoded or held.
TEST_F(RealSoundTest, WhatIsNoSmallRegularFileIsRefusedBeforeItIsRead) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        const char* message;
    };
    const Case cases[] = {
        {"fifo.wav", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         "サウンドファイル %s を開けません"},
        {"device.wav", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         "サウンドファイル %s を開けません"},
        // A header whose byte rate lies makes its 256 MB of samples look short.
        {"lying-rate.wav",
         [](const fs::path& file) {
             std::string header = Wave(1, 8000, 8, 0, 256u << 20);
             // Offset 28 is the byte-rate field: 12 bytes of RIFF header and 8 of fmt chunk header
             // come first, then format, channels and sample rate take 8 more.
             header.replace(28, 4, "\xf0\xff\xff\xff");
             std::ofstream(file, std::ios::binary) << header;
             // Extends the file to hold all of the 256 MB its header declares.
             fs::resize_file(file, header.size() + (256u << 20));
         },
         "サウンドファイル %s は再生できる音声ファイルではありません"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / c.name;
        c.make(file);
        const long peakBefore = PeakResidentKb();
        TMediaPlayer player;
        player.FileName = file.string();
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, file.string());
        try {
            player.Open();
            ADD_FAILURE() << c.name << " opened";
        } catch (const EMediaDeviceError& e) {
            EXPECT_EQ(Cp932ToUtf8(e.what()), expected) << c.name;
        }
        // Reading the 256 MB file into memory would raise peak use far past the 32 MB allowed
        // here.
        EXPECT_LT(PeakResidentKb() - peakBefore, 32 * 1024) << c.name << ": read into memory";
        EXPECT_EQ(player.Mode(), mpNotReady) << c.name;
    }
}

TEST_F(RealSoundTest, TheSoundFilesMessagesAreInTheUsersLanguage) {
    // Both messages must follow the current language, with the file path placed where English puts
    // it.
    TLanguageScope english(TLanguage::English);
    const std::string missing = (dir_ / "bomb.wav").string();
    const std::string text = Write("text.wav", "this is no sound");
    const std::pair<std::string, std::string> cases[] = {
        {missing, "Cannot open the sound file " + missing},
        {text, "The sound file " + text + " is not a playable sound file"},
    };
    for (const auto& [file, message] : cases) {
        TMediaPlayer player;
        player.FileName = file;
        try {
            player.Open();
            ADD_FAILURE() << file << " opened";
        } catch (const EMediaDeviceError& e) {
            EXPECT_EQ(Cp932ToUtf8(e.what()), message);
        }
    }
}

} // namespace
