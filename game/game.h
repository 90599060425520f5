#pragma once
// The game's side of the window: the run in progress, the options it is
// played with, and its screens drawn on the play area. The window's handlers
// call it; it knows neither the window nor the data file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/gamerun.h"
#include "game/playarea.h"
#include "players/record.h"

// The lines under the results' letters; rank and best are empty when not earned.
struct TResultLines {
    std::string rank, best, clearTime, perKey, speed;
};

class TGame {
  public:
    explicit TGame(const TPictures& pictures) : Area(pictures) {}

    TGameRun Run;
    TGameOptions Options;
    TPlayArea Area;

    // A new run: the canvas set up for the ring, the background shown, the
    // intro from its first step.
    void Start();
    // A pressed at now: the clock runs.
    void StartClock(uint32_t now);
    // A key other than the next letter, at now: counted, and the screen flashes.
    void Mistype(uint16_t key, uint32_t now);
    // Z typed: the explosions finish the game's screen.
    void Finish();
    // The ring as the run stands: the letters left, the explosions, the
    // target, the time and the needle.
    void DrawPlayfield();
    // One tick of the animation timer: the step of the screen shown, once due.
    void Step(const TPlayerRecord& player, const TRanking& ranking);
    // The moment Step acts next; none while nothing moves.
    std::optional<uint32_t> NextDue() const;
    // The player's record and the ranking; the lines slide in step by step.
    void ShowRecordScreen(const TPlayerRecord& player, const TRanking& ranking);
    // The results of a run kept earlier, from their first step.
    void Replay(const TGameRun& run);
    // A screen drawn on the area's canvas by someone else, shown as it is,
    // with its lines for screen readers.
    void ShowStill(TGameState state, const std::vector<std::string>& lines);

  private:
    friend class TMainWindowPeer; // tests and benchmarks draw single frames

    void IntroFrame();
    void ExplosionFrame();
    void ResultsTick();
    std::optional<uint32_t> ResultsNextDue() const;
    void DrawResultsFrame();
    TResultLines ResultLines() const;
    void ShowResultsText();
    void RecordScreenFrame(const TPlayerRecord& player, const TRanking& ranking);
};

// The player's lines, the heading, then the ten ranking lines.
std::vector<std::string> RecordScreenLines(const TPlayerRecord& player, const TRanking& ranking);
