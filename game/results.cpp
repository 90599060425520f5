/*
 * Plays the results. Letters are revealed at the pace the player typed them. Each revealed
 * letter's restore sprite then runs through its frames at 80 ms steps, and the letter's row of
 * times appears once its restore is under way. LetterFrame and RevealCount carry the animation
 * from one tick to the next, and Z's frame reaching FinalFrame ends the drawing.
 */
#include <algorithm>

#include "game/figures.h"
#include "game/game.h"
#include "game/pace.h"
#include "platform/language/translate.h"
#include "platform/time/ticks.h"
#include "players/ranking.h"

namespace {

constexpr uint32_t ResultsPace = 80;
constexpr int32_t RestoreOver = 8;
constexpr int32_t FinalFrame = 9; // in LetterFrame[25]
const std::string HitSpaceText = "Hit space key.";

// The letters stand in columns of nine rows; each row shows the letter's tile,
// its time since A and, above to the right, the step from the letter before.
constexpr int32_t RowsPerColumn = 9;
constexpr int32_t ColumnWidth = 133;
constexpr int32_t RowHeight = 34;
constexpr int32_t Margin = 8;
constexpr int32_t TimeX = 42;
constexpr int32_t TimeY = 16;
constexpr int32_t StepGap = 50;
// The four lines at the foot, and the right edge the right-aligned ones end at.
constexpr int32_t RankY = 328;
constexpr int32_t ClearTimeY = 344;
constexpr int32_t PerKeyY = 360;
constexpr int32_t SpeedY = 376;
constexpr int32_t RightEdge = 392;

int32_t Column(int32_t letter) {
    return letter / RowsPerColumn;
}
int32_t Row(int32_t letter) {
    return letter % RowsPerColumn;
}

} // namespace

void TGame::ResultsTick() {
    // Each letter is revealed once more time has passed than the player took for it.
    if (Run.RevealCount < LetterCount) {
        const auto sinceReveal = TickDifference(GetTickCount(), Run.RevealTick);
        const auto interval =
            TickDifference(Run.HitTick[Run.RevealCount], Run.HitTick[Run.RevealCount - 1]);
        // For example, if B was typed 180 ms after A, B is revealed once more than 180 ms have
        // passed since A's reveal.
        if (sinceReveal > interval) {
            ++Run.RevealCount;
            Run.RevealTick = GetTickCount();
        }
    }
    // Once Z's final frame is drawn, nothing moves any more. Z's restore only runs after Z has
    // been revealed, so every letter has been revealed by then.
    if (Run.LetterFrame[LetterCount - 1] == FinalFrame)
        return;
    if (!StepDue(Run.LastStepTick, ResultsPace))
        return;
    // Z's restore stopped at 8 on the step before. This step turns it to 9, so the frame drawn now
    // is the last one and carries the space prompt.
    if (Run.LetterFrame[LetterCount - 1] == RestoreOver)
        Run.LetterFrame[LetterCount - 1] = FinalFrame;
    DrawResultsFrame();
    Area.PresentScreen();
    Run.LastStepTick = GetTickCount();
}

std::optional<uint32_t> TGame::ResultsNextDue() const {
    std::optional<uint32_t> due;
    // RevealCount - 1 indexes HitTick, so this part needs RevealCount to be at least 1.
    if (Run.RevealCount >= 1 &&
        Run.RevealCount < LetterCount) { // the results start with A revealed
        const int64_t sinceReveal = TickDifference(GetTickCount(), Run.RevealTick);
        const int64_t interval =
            TickDifference(Run.HitTick[Run.RevealCount], Run.HitTick[Run.RevealCount - 1]);
        // A reveal fires once sinceReveal exceeds interval, that is interval + 1 ms after the last
        // reveal. An interval of 180 with 100 ms elapsed gives 81. A late reveal gives 0, because
        // the sum is clamped in 64 bits before it becomes unsigned.
        due = static_cast<uint32_t>(std::max<int64_t>(interval + 1 - sinceReveal, 0));
    }
    // When every letter is revealed and the final frame is drawn, both parts are empty and nothing
    // is due.
    if (Run.LetterFrame[LetterCount - 1] != FinalFrame)
        due = std::min(due.value_or(UINT32_MAX), UntilStep(Run.LastStepTick, ResultsPace));
    return due;
}

TResultLines TGame::ResultLines() const {
    const std::string newBest = Tr("game", "** 最短記録更新!! **");
    const std::string clearTime = Tr("game", "クリアタイム：");
    const std::string perKey = Tr("game", "１打平均　　：");
    const std::string speed = Tr("game", "タイプ速度　：");
    const std::string seconds = Tr("game", "秒");
    const std::string misses = Tr("game", "(誤打");
    const std::string perMinute = Tr("game", "打/分");

    const auto total = Run.RunTime();
    TResultLines lines;
    if (Run.NewRank != -1)
        lines.rank = Arg(Tr("game", "%1位にランクイン!!"), std::to_string(Run.NewRank + 1));
    if (Run.NewBest)
        lines.best = newBest;
    lines.clearTime =
        clearTime + SecondsText(total) + seconds + misses + std::to_string(Run.MissCount) + ")";
    // A 5200 ms run, for example, shows 0.200 seconds per key.
    lines.perKey = perKey + SecondsText(total / LetterCount) + seconds;
    lines.speed = speed + SpeedText(total) + perMinute;
    return lines;
}

void TGame::DrawResultsFrame() {
    TCanvas& canvas = Area.Canvas();
    Area.DrawBackground();
    canvas.Font.Height = 16;
    const auto total = Run.RunTime();
    const int32_t avg = total / LetterCount;

    for (int32_t i = 0; i < Run.ResultRows; ++i) {
        // Letters fill columns of nine. K, letter 10, sits in column 1, row 1, at (133, 34), with
        // its tile at (141, 42).
        const int32_t x = ColumnWidth * Column(i);
        const int32_t y = RowHeight * Row(i);
        Area.DrawLetter(x + Margin, y + Margin, static_cast<char>('A' + i));
        const std::string time = SecondsText(TickDifference(Run.HitTick[i], Run.HitTick[0]));
        const int32_t w = canvas.TextWidth(time);
        canvas.TextOut(x + TimeX, y + TimeY, time);
        if (i >= 1) {
            const auto d = TickDifference(Run.HitTick[i], Run.HitTick[i - 1]);
            canvas.Font.Color = IntervalColour(d, avg);
            canvas.TextOut(x + w + StepGap, y, ">" + SecondsText(d));
            canvas.Font.Color = clWhite;
        }
    }

    for (int32_t j = 0; j < Run.RevealCount; ++j) {
        // The rows loop above ran with the old count. So a letter's row first shows on the step
        // after its restore reaches frame 2, under the sprite's remaining frames.
        if (Run.LetterFrame[j] >= 2)
            Run.ResultRows = j + 1;
        if (Run.LetterFrame[j] < RestoreOver) {
            // The sprite starts 8 pixels up and to the left of the row, so its 64-pixel square
            // covers the letter's tile.
            Area.DrawRestore(ColumnWidth * Column(j) - Margin, RowHeight * Row(j) - Margin,
                             Run.LetterFrame[j]);
            ++Run.LetterFrame[j];
        }
    }

    const TResultLines lines = ResultLines();
    if (!lines.rank.empty())
        canvas.TextOut(RightEdge - canvas.TextWidth(lines.rank), RankY, lines.rank);
    if (!lines.best.empty())
        canvas.TextOut(Margin, RankY, lines.best);
    canvas.TextOut(Margin, ClearTimeY, lines.clearTime);
    canvas.TextOut(Margin, PerKeyY, lines.perKey);
    canvas.TextOut(Margin, SpeedY, lines.speed);
    if (Run.LetterFrame[LetterCount - 1] == FinalFrame)
        canvas.TextOut(RightEdge - canvas.TextWidth(HitSpaceText), SpeedY, HitSpaceText);
}

// The whole result at once, as the replay ends with it, for screen readers.
void TGame::ShowResultsText() {
    const TResultLines lines = ResultLines();
    std::vector<std::string> text = {lines.clearTime, lines.perKey, lines.speed};
    // The earned lines follow the three figures, best before rank, and each appears only when
    // present.
    for (const std::string* line : {&lines.best, &lines.rank})
        if (!line->empty())
            text.push_back(*line);
    // Each letter as its row reads: the time since A, then the step from the letter before.
    for (int32_t i = 0; i < LetterCount; ++i) {
        std::string row = std::string(1, static_cast<char>('A' + i)) + " " +
                          SecondsText(TickDifference(Run.HitTick[i], Run.HitTick[0]));
        if (i >= 1)
            row += " >" + SecondsText(TickDifference(Run.HitTick[i], Run.HitTick[i - 1]));
        text.push_back(row);
    }
    text.push_back(HitSpaceText);
    Area.Screen().SetScreenText(text);
}
