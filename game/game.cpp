/*
 * Handles the run's turning points as the window's handlers report them. Each method updates Run,
 * then redraws or flashes the play area and replaces the text that screen readers get, so the
 * spoken state follows the game.
 */
#include "game/game.h"

#include <string>

#include "platform/language/translate.h"
#include "platform/time/ticks.h"

void TGame::Start() {
    TCanvas& canvas = Area.Canvas();
    canvas.Font.Color = clWhite;
    canvas.Font.Height = 64;
    canvas.Font.Pitch = fpFixed;
    canvas.Font.Bold = true;
    canvas.Brush.Style = bsClear;
    // The needle is drawn with this yellow, two-pixel pen.
    canvas.Pen.Color = clYellow;
    canvas.Pen.Width = 2;

    Area.DrawBackground();
    Area.PresentScreen();
    Area.Screen().SetScreenText({});

    // This stamps the last step at now, so the intro's first frame comes one pace later.
    Run.Start(GetTickCount());
}

void TGame::StartClock(uint32_t now) {
    Run.StartClock(now);
    Area.Screen().SetScreenText({Tr("game", "タイムトライアル中")});
}

void TGame::Mistype(uint16_t key, uint32_t now) {
    Run.Miss(key, now);
    Area.Flash();
    // The flash in words: each mistype changes the text, so each one is told.
    Area.Screen().SetScreenText(
        {Arg(Tr("game", "ミスタイプ %1 回目"), std::to_string(Run.MissCount))});
}

void TGame::Finish() {
    Run.State = gsFinishing;
    Area.Screen().SetScreenText({Tr("game", "ゴール")});
}

void TGame::ShowRecordScreen(const TPlayerRecord& player, const TRanking& ranking) {
    Run.InfoStep = 0;
    // The record screen's lines use the small font, and Start sets it back to 64 for the next run.
    Area.Canvas().Font.Height = 16;
    Area.DrawBackground();
    Area.PresentScreen();
    Run.State = gsRanking;
    // The whole screen at once: the lines slide in over the next 1.5 s.
    Area.Screen().SetScreenText(RecordScreenLines(player, ranking));
}

void TGame::Replay(const TGameRun& run) {
    Run = run;
    ShowResultsText();
}

void TGame::ShowStill(TGameState state, const std::vector<std::string>& lines) {
    Area.PresentScreen();
    Run.State = state;
    Area.Screen().SetScreenText(lines);
}
