#include "mainwin/mainwin.h"

#include "game/figures.h"
#include "game/ranking.h"
#include "game/recordlines.h"
#include "platform/language/translate.h"
#include "platform/time/ticks.h"
#include "players/names.h"

namespace {

struct TSlidingLine {
    std::string text;
    int32_t y;
    int32_t enterStep;
    int32_t restX;
};

} // namespace

void TMainWindow::RecordScreenFrame() {
    const std::string playCount = Tr("game", "プレイ回数：");
    const std::string bestTime = Tr("game", "最短タイム：");
    const std::string perKey = Tr("game", "１打平均   ：");
    const std::string speed = Tr("game", "タイプ速度：");
    const std::string seconds = Tr("game", "秒");
    const std::string perMinute = Tr("game", "打/分");
    const std::string heading = Tr("game", "ランキング");

    const int32_t n = InfoStep;
    const int32_t best = RunTime(Player);
    const auto keysPerMinute = KeysPerMinute(best);

    const TSlidingLine lines[] = {
        {std::string(NameOf(Player)), 8, 0, 8},
        {playCount + std::to_string(Player.PlayCount), 32, 3, 16},
        {bestTime + SecondsText(best) + seconds, 56, 6, 16},
        {perKey + SecondsText(best / 26) + seconds, 80, 9, 16},
        {speed + (keysPerMinute ? SecondsText(*keysPerMinute) : NoSpeedText) + perMinute, 104, 12,
         16},
        {heading, 128, 15, 8},
    };

    TCanvas& canvas = OffScreen->Canvas();
    DrawBackground();
    for (const TSlidingLine& line : lines)
        if (n >= line.enterStep)
            canvas.TextOut(SlideInX(line.restX, line.enterStep, n), line.y, line.text);
    for (int32_t k = 0; k < 10; ++k) {
        const int32_t enterStep = 18 + 3 * k;
        if (n < enterStep)
            break;
        const TPlayerRecord& entry = Ranking[k];
        const int32_t runTime = RunTime(entry);
        canvas.TextOut(
            SlideInX(16, enterStep, n), 152 + 24 * k,
            RankingLine(k + 1, std::string(NameOf(entry)), SecondsText(runTime), entry.Misses));
    }
    PresentScreen();
    ++InfoStep;
    LastStepTick = GetTickCount();
}
