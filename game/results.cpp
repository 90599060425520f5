#include <algorithm>

#include "mainwin/mainwin.h"

#include "game/figures.h"
#include "game/pace.h"
#include "game/ranking.h"
#include "platform/language/translate.h"
#include "platform/time/ticks.h"

namespace {

constexpr uint32_t ResultsPace = 80;
constexpr int32_t RestoreOver = 8;
constexpr int32_t FinalFrame = 9; // in LetterFrame[25]
const std::string HitSpaceText = "Hit space key.";

int32_t Column(int32_t letter) {
    return letter / 9;
}
int32_t Row(int32_t letter) {
    return letter % 9;
}

} // namespace

void TMainWindow::ResultsTick() {
    // Each letter is revealed once more time has passed than the player took for it.
    if (RevealCount < 26) {
        const auto sinceReveal = TickDifference(GetTickCount(), RevealTick);
        const auto interval = TickDifference(HitTick[RevealCount], HitTick[RevealCount - 1]);
        if (sinceReveal > interval) {
            ++RevealCount;
            RevealTick = GetTickCount();
        }
    }
    if (LetterFrame[25] == FinalFrame)
        return;
    if (!StepDue(LastStepTick, ResultsPace))
        return;
    if (LetterFrame[25] == RestoreOver)
        LetterFrame[25] = FinalFrame;
    DrawResultsFrame();
    PresentScreen();
    LastStepTick = GetTickCount();
}

std::optional<uint32_t> TMainWindow::ResultsNextDue() const {
    std::optional<uint32_t> due;
    if (RevealCount >= 1 && RevealCount < 26) { // the results start with A revealed
        const int64_t sinceReveal = TickDifference(GetTickCount(), RevealTick);
        const int64_t interval = TickDifference(HitTick[RevealCount], HitTick[RevealCount - 1]);
        due = static_cast<uint32_t>(std::max<int64_t>(interval + 1 - sinceReveal, 0));
    }
    if (LetterFrame[25] != FinalFrame)
        due = std::min(due.value_or(UINT32_MAX), UntilStep(LastStepTick, ResultsPace));
    return due;
}

TResultLines TMainWindow::ResultLines() {
    const std::string newBest = Tr("game", "** 最短記録更新!! **");
    const std::string clearTime = Tr("game", "クリアタイム：");
    const std::string perKey = Tr("game", "１打平均　　：");
    const std::string speed = Tr("game", "タイプ速度　：");
    const std::string seconds = Tr("game", "秒");
    const std::string misses = Tr("game", "(誤打");
    const std::string perMinute = Tr("game", "打/分");

    const auto total = TickDifference(HitTick[25], HitTick[0]);
    const auto keysPerMinute = KeysPerMinute(total);
    TResultLines lines;
    if (NewRank != -1)
        lines.rank = Arg(Tr("game", "%1位にランクイン!!"), std::to_string(NewRank + 1));
    if (NewBest)
        lines.best = newBest;
    lines.clearTime =
        clearTime + SecondsText(total) + seconds + misses + std::to_string(MissCount) + ")";
    lines.perKey = perKey + SecondsText(total / 26) + seconds;
    lines.speed = speed + (keysPerMinute ? SecondsText(*keysPerMinute) : NoSpeedText) + perMinute;
    return lines;
}

void TMainWindow::DrawResultsFrame() {
    TCanvas& canvas = OffScreen->Canvas();
    DrawBackground();
    canvas.Font.Height = 16;
    const auto total = TickDifference(HitTick[25], HitTick[0]);
    const int32_t avg = total / 26;

    for (int32_t i = 0; i < ResultRows; ++i) {
        const int32_t x = 133 * Column(i);
        const int32_t y = 34 * Row(i);
        DrawLetter(x + 8, y + 8, static_cast<char>('A' + i));
        const std::string time = SecondsText(TickDifference(HitTick[i], HitTick[0]));
        const int32_t w = canvas.TextWidth(time);
        canvas.TextOut(x + 42, y + 16, time);
        if (i >= 1) {
            const auto d = TickDifference(HitTick[i], HitTick[i - 1]);
            canvas.Font.Color = IntervalColour(d, avg);
            canvas.TextOut(x + w + 50, y, ">" + SecondsText(d));
            canvas.Font.Color = clWhite;
        }
    }

    for (int32_t j = 0; j < RevealCount; ++j) {
        if (LetterFrame[j] >= 2)
            ResultRows = j + 1;
        if (LetterFrame[j] < RestoreOver) {
            DrawRestore(133 * Column(j) - 8, 34 * Row(j) - 8, LetterFrame[j]);
            ++LetterFrame[j];
        }
    }

    const TResultLines lines = ResultLines();
    if (!lines.rank.empty())
        canvas.TextOut(392 - canvas.TextWidth(lines.rank), 328, lines.rank);
    if (!lines.best.empty())
        canvas.TextOut(8, 328, lines.best);
    canvas.TextOut(8, 344, lines.clearTime);
    canvas.TextOut(8, 360, lines.perKey);
    canvas.TextOut(8, 376, lines.speed);
    if (LetterFrame[25] == FinalFrame)
        canvas.TextOut(392 - canvas.TextWidth(HitSpaceText), 376, HitSpaceText);
}

// The whole result at once, as the replay ends with it, for screen readers.
void TMainWindow::ShowResultsText() {
    const TResultLines lines = ResultLines();
    std::vector<std::string> text = {lines.clearTime, lines.perKey, lines.speed};
    for (const std::string* line : {&lines.best, &lines.rank})
        if (!line->empty())
            text.push_back(*line);
    // Each letter as its row reads: the time since A, then the step from the letter before.
    for (int32_t i = 0; i < 26; ++i) {
        std::string row = std::string(1, static_cast<char>('A' + i)) + " " +
                          SecondsText(TickDifference(HitTick[i], HitTick[0]));
        if (i >= 1)
            row += " >" + SecondsText(TickDifference(HitTick[i], HitTick[i - 1]));
        text.push_back(row);
    }
    text.push_back(HitSpaceText);
    MainScreen->SetScreenText(text);
}
