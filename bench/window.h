#pragma once
// One real main window for the benchmarks, offscreen, in a scratch working
// directory, with a clock that stands still and a silent sound device.
#include <string>

#include "mainwin/mainwin.h"
#include "platform/charts/progresswindow.h"

// Reaches the fields and operations each measured frame needs.
class TMainWindowPeer {
  public:
    explicit TMainWindowPeer(TMainWindow& w) : w_(w) {}
    TGameState& GameState() { return w_.GameState; }
    int32_t& HitCount() { return w_.HitCount; }
    int32_t& FirstLiveBomb() { return w_.FirstLiveBomb; }
    int32_t& RevealCount() { return w_.RevealCount; }
    int32_t& ResultRows() { return w_.ResultRows; }
    int32_t& InfoStep() { return w_.InfoStep; }
    int32_t& NewRank() { return w_.NewRank; }
    int32_t& MissCount() { return w_.MissCount; }
    int32_t* LetterFrame() { return w_.LetterFrame; }
    uint32_t* HitTick() { return w_.HitTick; }
    uint32_t& LastStepTick() { return w_.LastStepTick; }
    bool& TimeOn() { return w_.TimeOn; }
    bool& NeedleOn() { return w_.NeedleOn; }
    bool& NewBest() { return w_.NewBest; }
    TPlayerRecord& Player() { return w_.Player; }
    TPlayerRecord* Ranking() { return w_.Ranking; }

    void StartGame() { w_.StartGame(); }
    void DrawPlayfield() { w_.DrawPlayfield(); }
    void DrawResultsFrame() { w_.DrawResultsFrame(); }
    void PresentScreen() { w_.PresentScreen(); }
    void RecordScreenFrame() { w_.RecordScreenFrame(); }
    void SystemInfoFrame() { w_.mnVersionInfoClick(&w_); }
    void SavePlayer() { w_.SavePlayer(); }
    void ShowProgress(const std::string& player) { w_.ShowProgress(player); }
    TProgressWindow* ProgressWindow() { return w_.ProgressWindow.get(); }

  private:
    TMainWindow& w_;
};

// Sound devices that play nothing, so no sound server is needed.
void InstallSilentSound();

TMainWindow& BenchWindow();
// Destroys the window while the application still runs; main calls it last.
void CloseBenchWindow();
TMainWindowPeer& BenchPeer();
// A game of 26 keys with uneven gaps, as the results and the playfield show it.
void SetPlayedGame(TMainWindowPeer& peer);
