/*
 * Gives tests a way into a TMainWindow: its run, options, players, history and the single steps
 * that draw frames or handle files. The accessors return references or pointers into the window,
 * so a test can set state as well as read it. The other methods pass calls straight on to the
 * window, its game, its drawing area or its player store, with no checks of their own. A peer only
 * borrows the window and must not be used after the window is destroyed.
 */
#pragma once
// Reads the fields that nothing on screen shows, and calls the operations
// that draw single frames: for the tests and the benchmarks.
#include <memory>
#include <string>

#include "game/figures.h"
#include "history/history.h"
#include "history/progressdisplay.h"
#include "mainwin/mainwin.h"
#include "platform/charts/progresswindow.h"

class TMainWindowPeer {
  public:
    // w_ is not owned; the caller keeps the window alive longer than the peer.
    explicit TMainWindowPeer(TMainWindow& w) : w_(w) {}

    // The run in progress.
    TGameRun& Run() { return w_.Game.Run; }
    TGameState& GameState() { return Run().State; }
    // Assigning through these references changes the running game directly.
    int32_t& HitCount() { return Run().HitCount; }
    int32_t& FirstLiveBomb() { return Run().FirstLiveBomb; }
    int32_t& RevealCount() { return Run().RevealCount; }
    int32_t& ResultRows() { return Run().ResultRows; }
    int32_t& IntroStep() { return Run().IntroStep; }
    int32_t& InfoStep() { return Run().InfoStep; }
    int32_t& NewRank() { return Run().NewRank; }
    int32_t& MissCount() { return Run().MissCount; }
    // Points at the run's first frame counter; the array's length comes from TGameRun.
    int32_t* LetterFrame() { return Run().LetterFrame; }
    // Both fields here hold the uint32_t times of the window's ticks, so tests can put them at a
    // chosen time.
    uint32_t& LastStepTick() { return Run().LastStepTick; }
    uint32_t& RevealTick() { return Run().RevealTick; }
    uint32_t* HitTick() { return Run().HitTick; }
    bool& NewBest() { return Run().NewBest; }
    // The options it is played with.
    bool& SoundOn() { return w_.Game.Options.SoundOn; }
    bool& TimeOn() { return w_.Game.Options.TimeOn; }
    bool& NeedleOn() { return w_.Game.Options.NeedleOn; }
    // The players.
    TPlayerRecord& Player() { return w_.Players.player_; }
    // Points at the first entry of the stored ranking.
    TPlayerRecord* Ranking() { return w_.Players.ranking_; }
    // The history.
    std::unique_ptr<THistory>& History() { return w_.History; }
    TProgressWindow* ProgressWindow() { return w_.Progress->Window(); }

    void StartGame() { w_.StartGame(); }
    void DrawPlayfield() { w_.Game.DrawPlayfield(); }
    void DrawResultsFrame() { w_.Game.DrawResultsFrame(); }
    void RecordScreenFrame() {
        // Draws the frame for the current player and ranking, as the store holds them at the time
        // of the call.
        w_.Game.RecordScreenFrame(w_.Players.Player(), w_.Players.Ranking());
    }
    // Runs the menu item's click handler, with the window as its sender.
    void SystemInfoFrame() { w_.mnVersionInfoClick(&w_); }
    void FormatSeconds(char* buffer, int32_t ms) { ::FormatSeconds(buffer, ms); }
    void DrawLetter(int32_t x, int32_t y, char ch) { w_.Game.Area.DrawLetter(x, y, ch); }
    void DrawBackground() { w_.Game.Area.DrawBackground(); }
    void PresentScreen() { w_.Game.Area.PresentScreen(); }
    void DrawBomb(int32_t x, int32_t y, int32_t frame) { w_.Game.Area.DrawBomb(x, y, frame); }
    void DrawRestore(int32_t x, int32_t y, int32_t frame) { w_.Game.Area.DrawRestore(x, y, frame); }
    void ReadPlayerFile() { w_.ReadPlayerFile(); }
    void SavePlayer() { w_.Players.Save(); }
    // The name goes to the window as a C string.
    void LoadPlayer(const char* name) { w_.LoadPlayer(name); }
    void DeletePlayer(const char* name) { w_.Players.Delete(name); }
    void ShowProgress(const std::string& player) { w_.Progress->Show(player); }

  private:
    TMainWindow& w_;
};
