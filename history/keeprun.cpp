/*
 * Converts between a finished game run and the record the history keeps. KeptRun stores hit ticks
 * as offsets from the hit on A. ReplayOf adds those offsets back onto a new start tick so the
 * results screen can replay the run.
 */
#include "history/keeprun.h"

#include "history/history.h"
#include "history/runstore.h"
#include "platform/time/ticks.h"
#include "platform/time/wallclock.h"
#include "players/ranking.h"

TRun KeptRun(const TGameRun& run, const std::string& player, const TGameOptions& options) {
    TRun kept;
    kept.Player = player;
    kept.FinishedAt = UtcMilliseconds();
    for (int32_t i = 0; i < LetterCount; ++i)
        kept.Times[i] = TickDifference(run.HitTick[i], run.HitTick[0]);
    kept.Mistypes = run.MissCount;
    kept.SoundOn = options.SoundOn;
    kept.TimeOn = options.TimeOn;
    kept.NeedleOn = options.NeedleOn;
    kept.Mistakes = run.Mistakes;
    return kept;
}

TGameRun ReplayOf(const TRun& run, uint32_t now) {
    TGameRun replay;
    for (int32_t i = 0; i < LetterCount; ++i)
        replay.HitTick[i] = now + static_cast<uint32_t>(run.Times[i]);
    replay.HitCount = LetterCount;
    replay.MissCount = run.Mistypes;
    replay.Mistakes = run.Mistakes;
    // A replay sets no new best and takes no rank.
    replay.NewBest = false;
    replay.NewRank = -1;
    replay.EnterResults(now);
    replay.LastStepTick = now;
    return replay;
}

std::optional<TGameRun> RunToReplay(THistory& history, int64_t id) {
    TRunStore* store = history.Reader();
    if (!store)
        return std::nullopt;
    const std::optional<TRun> run = store->Run(id);
    if (!run)
        return std::nullopt;
    return ReplayOf(*run, GetTickCount());
}
