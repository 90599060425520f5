#include "platform/forms/keys.h"
#include <limits>
#include <string>

#include "game/ranking.h"
#include "history/history.h"
#include "mainwin/mainwin.h"
#include "platform/language/translate.h"
#include "platform/time/ticks.h"
#include "players/playerfile.h"

void TMainWindow::StartGame() {
    GamePanel->SetLeft(0);
    GamePanel->SetTop(0);
    GamePanel->Show();
    EntryPanel->Hide();

    GameState = gsIntro;
    IntroStep = 0;
    HitCount = 0;
    FirstLiveBomb = 0;
    NewBest = false;
    NewRank = -1;
    MissCount = 0;
    Mistakes.clear();

    for (int32_t i = 0; i < 26; ++i) {
        LetterFrame[i] = -1;
        HitTick[i] = 0;
    }

    TCanvas& canvas = OffScreen->Canvas();
    canvas.Font.Color = clWhite;
    canvas.Font.Height = 64;
    canvas.Font.Pitch = fpFixed;
    canvas.Font.Bold = true;
    canvas.Brush.Style = bsClear;
    canvas.Pen.Color = clYellow;
    canvas.Pen.Width = 2;

    DrawBackground();
    PresentScreen();
    MainScreen->SetScreenText({});

    LastStepTick = GetTickCount();
}

void TMainWindow::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    // The moment the key was pressed, even if the game was busy drawing or saving then.
    const uint32_t now = KeyTime();

    switch (GameState) {
    case gsReady:
        if (Key == VkLetter('A'))
            StartClock(now);
        else if (Key == VK_SPACE)
            mnPlayerInfoClick(this);
        break;
    case gsPlaying:
        if (Key == 65 + HitCount) {
            CorrectKey(now);
        } else {
            NoteMistype(Key, now);
            Mistype();
        }
        break;
    case gsResults:
    case gsRanking:
    case gsSystemInfo:
        if (Key == VK_SPACE)
            StartGame();
        break;
    case gsEntry:
    case gsIntro:
    case gsFinishing:
        break;
    }
}

void TMainWindow::StartClock(uint32_t now) {
    HitTick[0] = now;
    GameState = gsPlaying;
    if (SoundOn)
        Sound->Play();
    LetterFrame[0] = 0;
    HitCount = 1;
    MainScreen->SetScreenText({Tr("game", "タイムトライアル中")});
}

void TMainWindow::CorrectKey(uint32_t now) {
    HitTick[HitCount] = now;
    if (SoundOn) {
        // Each hit sounds from its beginning, cutting off the one before.
        if (Sound->Mode() == mpPlaying)
            Sound->SetPosition(0);
        Sound->Play();
    }
    LetterFrame[HitCount] = 0;
    ++HitCount;
    if (HitCount == 26)
        EndGame();
}

void TMainWindow::Mistype() {
    ++MissCount;
    // The visible image only: the next animation step presents OffScreen again.
    TCanvas& screen = MainScreen->Canvas();
    screen.Brush.Color = clWhite;
    screen.FillRect(MainScreen->ClientRect());
    // The flash in words: each mistype changes the text, so each one is told.
    MainScreen->SetScreenText({Arg(Tr("game", "ミスタイプ %1 回目"), std::to_string(MissCount))});
}

void TMainWindow::EndGame() {
    GameState = gsFinishing;
    MainScreen->SetScreenText({Tr("game", "ゴール")});
    // A damaged file may hold the largest count already: it stays there.
    if (Player.PlayCount < std::numeric_limits<int32_t>::max())
        ++Player.PlayCount;

    const int32_t total = TickDifference(HitTick[25], HitTick[0]);
    const int32_t best = RunTime(Player);
    if (total < best) {
        NewBest = true;
        for (int32_t i = 0; i < 26; ++i)
            Player.Ticks[i] = static_cast<int32_t>(HitTick[i]);
        Player.Misses = MissCount;
    }

    TPlayerRecord entry = Player;
    for (int32_t i = 0; i < 26; ++i)
        entry.Ticks[i] = static_cast<int32_t>(HitTick[i]);
    entry.Misses = MissCount;
    const int32_t k = RankingPlace(Ranking, total);
    if (k != -1) {
        InsertIntoRanking(Ranking, k, entry);
        NewRank = k;
    }

    // The run goes to the history first, so a refused save loses none of it.
    // Everything else is in memory before the one save: if it fails, the exit
    // command or the next game's save still stores all of it.
    KeepRun();
    History->Flush();
    if (NewBest || NewRank != -1) {
        SavePlayer();
        // Runs another copy saved meanwhile may have moved this one down, or out.
        if (NewRank != -1)
            NewRank = PlaceInRanking(Ranking, AsStored(entry));
    }
}

void TMainWindow::mnPlayerInfoClick(TObject*) {
    InfoStep = 0;
    OffScreen->Canvas().Font.Height = 16;
    DrawBackground();
    PresentScreen();
    GameState = gsRanking;
    // The whole screen at once: the lines slide in over the next 1.5 s.
    MainScreen->SetScreenText(RecordScreenLines());
}

void TMainWindow::mnStartVexoClick(TObject*) {
    StartGame();
}
