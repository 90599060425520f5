/*
 * Builds the record screen's lines and draws them sliding in from the right: first the six lines
 * about the player, then one line per ranking place. Each frame rebuilds every line, draws each
 * line whose step has come at its current x, and advances InfoStep.
 */
#include <iterator>

#include "game/figures.h"
#include "game/game.h"
#include "game/recordlines.h"
#include "platform/language/translate.h"
#include "platform/time/ticks.h"
#include "players/names.h"
#include "players/ranking.h"

namespace {

struct TSlidingLine {
    int32_t y;
    int32_t enterStep;
    int32_t restX;
};

// The ranking's lines: the first at RankingTop, one every LineStep pixels and
// every StepsApart steps, from step RankingEnters on.
constexpr int32_t RankingTop = 152;
constexpr int32_t LineStep = 24;
constexpr int32_t RankingEnters = 18;
constexpr int32_t StepsApart = 3;
constexpr int32_t RankingX = 16;

} // namespace

std::vector<std::string> RecordScreenLines(const TPlayerRecord& player, const TRanking& ranking) {
    const std::string playCount = Tr("game", "プレイ回数：");
    const std::string bestTime = Tr("game", "最短タイム：");
    const std::string perKey = Tr("game", "１打平均   ：");
    const std::string speed = Tr("game", "タイプ速度：");
    const std::string seconds = Tr("game", "秒");
    const std::string perMinute = Tr("game", "打/分");
    const std::string heading = Tr("game", "ランキング");

    const int32_t best = RunTime(player);
    std::vector<std::string> lines = {
        std::string(NameOf(player)),
        playCount + std::to_string(player.PlayCount),
        bestTime + SecondsText(best) + seconds,
        perKey + SecondsText(best / LetterCount) + seconds,
        speed + SpeedText(best) + perMinute,
        heading,
    };
    for (int32_t k = 0; k < RankingPlaces; ++k) {
        const TPlayerRecord& entry = ranking[k];
        lines.push_back(RankingLine(k + 1, std::string(NameOf(entry)), SecondsText(RunTime(entry)),
                                    entry.Misses));
    }
    return lines;
}

void TGame::RecordScreenFrame(const TPlayerRecord& player, const TRanking& ranking) {
    // Where each line rests and the step it starts to slide in at.
    const TSlidingLine place[] = {
        {8, 0, 8}, {32, 3, 16}, {56, 6, 16}, {80, 9, 16}, {104, 12, 16}, {128, 15, 8},
    };
    // The head lines stand 24 pixels apart, and each one enters three steps after the line above
    // it.
    const int32_t n = Run.InfoStep;
    const std::vector<std::string> lines = RecordScreenLines(player, ranking);

    TCanvas& canvas = Area.Canvas();
    Area.DrawBackground();
    for (size_t i = 0; i < std::size(place); ++i)
        if (n >= place[i].enterStep)
            canvas.TextOut(SlideInX(place[i].restX, place[i].enterStep, n), place[i].y, lines[i]);
    for (int32_t k = 0; k < RankingPlaces; ++k) {
        // Place k enters at step 18 + 3k; place 4, for instance, enters at step 30 and rests from
        // step 36 on.
        const int32_t enterStep = RankingEnters + StepsApart * k;
        // Later places enter later still, so the loop can stop at the first place that is not yet
        // due.
        if (n < enterStep)
            break;
        // At step 32, place 4 is two moves in, so x = 16 + 400 - 150 = 266. Its text follows the
        // six head lines in the vector.
        canvas.TextOut(SlideInX(RankingX, enterStep, n), RankingTop + LineStep * k,
                       lines[std::size(place) + k]);
    }
    Area.PresentScreen();
    ++Run.InfoStep;
    // The stamp is taken after drawing, so the 50 ms pace counts from the end of this frame.
    Run.LastStepTick = GetTickCount();
}
