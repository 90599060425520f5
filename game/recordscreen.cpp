#include "mainwin/mainwin.h"

#include <iterator>

#include "game/figures.h"
#include "game/ranking.h"
#include "game/recordlines.h"
#include "platform/language/translate.h"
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
    const std::string playCount = Tr("game", "プレイ回数：");
    const std::string bestTime = Tr("game", "最短タイム：");
    const std::string perKey = Tr("game", "１打平均   ：");
    const std::string speed = Tr("game", "タイプ速度：");
    const std::string seconds = Tr("game", "秒");
    const std::string perMinute = Tr("game", "打/分");
    const std::string heading = Tr("game", "ランキング");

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
