#include "mainwin/mainwin.h"

#include <iterator>

#include "game/figures.h"
#include "game/ranking.h"
#include "game/recordlines.h"
#include "platform/text/text.h"
#include "platform/time/ticks.h"
#include "players/names.h"

namespace {

struct TSlidingLine {
    int32_t y;
    int32_t enterStep;
    int32_t restX;
};

} // namespace

// The player's lines, the heading, then the ten ranking lines.
std::vector<std::string> TMainWindow::RecordScreenLines() {
    static const std::string playCount = Cp932("プレイ回数：");
    static const std::string bestTime = Cp932("最短タイム：");
    static const std::string perKey = Cp932("１打平均   ：");
    static const std::string speed = Cp932("タイプ速度：");
    static const std::string seconds = Cp932("秒");
    static const std::string perMinute = Cp932("打/分");
    static const std::string heading = Cp932("ランキング");

    const int32_t best = RunTime(Player);
    const auto keysPerMinute = KeysPerMinute(best);
    std::vector<std::string> lines = {
        std::string(NameOf(Player)),
        playCount + std::to_string(Player.PlayCount),
        bestTime + SecondsText(best) + seconds,
        perKey + SecondsText(best / 26) + seconds,
        speed + (keysPerMinute ? SecondsText(*keysPerMinute) : NoSpeedText) + perMinute,
        heading,
    };
    for (int32_t k = 0; k < 10; ++k) {
        const TPlayerRecord& entry = Ranking[k];
        lines.push_back(RankingLine(k + 1, std::string(NameOf(entry)), SecondsText(RunTime(entry)),
                                    entry.Misses));
    }
    return lines;
}

void TMainWindow::RecordScreenFrame() {
    // Where each line rests and the step it starts to slide in at.
    const TSlidingLine place[] = {
        {8, 0, 8}, {32, 3, 16}, {56, 6, 16}, {80, 9, 16}, {104, 12, 16}, {128, 15, 8},
    };
    const int32_t n = InfoStep;
    const std::vector<std::string> lines = RecordScreenLines();

    TCanvas& canvas = OffScreen->Canvas();
    DrawBackground();
    for (size_t i = 0; i < std::size(place); ++i)
        if (n >= place[i].enterStep)
            canvas.TextOut(SlideInX(place[i].restX, place[i].enterStep, n), place[i].y, lines[i]);
    for (int32_t k = 0; k < 10; ++k) {
        const int32_t enterStep = 18 + 3 * k;
        if (n < enterStep)
            break;
        canvas.TextOut(SlideInX(16, enterStep, n), 152 + 24 * k, lines[std::size(place) + k]);
    }
    PresentScreen();
    ++InfoStep;
    LastStepTick = GetTickCount();
}
