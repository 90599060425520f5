/*
 * Drives the timed screens. Step runs on each tick of the animation timer and, once the pace of
 * the screen that Run.State names has passed, draws that screen's next frame. NextDue reports how
 * long until then, so the timer can sleep between frames. The intro grows the ring of letters and
 * then hands over to the ready screen. The explosion frames run through both play and finish, and
 * move the run into its results once Z's bomb has burnt out.
 */
#include "game/game.h"
#include "game/pace.h"
#include "game/ring.h"
#include "platform/language/translate.h"
#include "platform/time/ticks.h"

namespace {

constexpr uint32_t IntroPace = 50;
constexpr uint32_t ExplosionPace = 80;
constexpr uint32_t RecordScreenPace = 50;
constexpr int32_t IntroSteps = 6;
constexpr int32_t RecordScreenSteps = 52;
// The explosion's last frame: Z's ends the game's screen.
constexpr int32_t BurntOut = 8;

} // namespace

void TGame::Step(const TPlayerRecord& player, const TRanking& ranking) {
    switch (Run.State) {
    case gsIntro:
        if (StepDue(Run.LastStepTick, IntroPace))
            IntroFrame();
        break;
    case gsPlaying:
    case gsFinishing:
        if (StepDue(Run.LastStepTick, ExplosionPace))
            ExplosionFrame();
        break;
    case gsResults:
        // There is no pace check here, because the results pace themselves: they reveal letters on
        // the player's own intervals as well as on the animation's steps.
        ResultsTick();
        break;
    case gsRanking:
        // Steps 0 to 51 are drawn, and the last ranking line comes to rest on step 51. After that
        // the screen stays as it is, and NextDue reports nothing due.
        if (Run.InfoStep < RecordScreenSteps && StepDue(Run.LastStepTick, RecordScreenPace))
            RecordScreenFrame(player, ranking);
        break;
    case gsEntry:
    case gsReady:
    case gsSystemInfo:
        break;
    }
}

// The moments Step acts on, so the timer sleeps in between.
std::optional<uint32_t> TGame::NextDue() const {
    switch (Run.State) {
    case gsIntro:
        return UntilStep(Run.LastStepTick, IntroPace);
    case gsPlaying:
    case gsFinishing:
        return UntilStep(Run.LastStepTick, ExplosionPace);
    case gsResults:
        return ResultsNextDue();
    case gsRanking:
        if (Run.InfoStep < RecordScreenSteps)
            return UntilStep(Run.LastStepTick, RecordScreenPace);
        return std::nullopt;
    case gsEntry:
    case gsReady:
    case gsSystemInfo:
        break;
    }
    return std::nullopt;
}

void TGame::IntroFrame() {
    Area.DrawBackground();
    // The radius grows by a fifth of RingRadius per step: step 0 draws every letter at the centre,
    // and step 5 draws them at the full radius.
    const double r = Run.IntroStep * 0.2 * RingRadius;
    for (int32_t l = 0; l < LetterCount; ++l) {
        const TRingPoint corner = RingCorner(l, r, GlyphCentring);
        Area.DrawLetter(corner.x, corner.y, static_cast<char>('A' + l));
    }
    Area.PresentScreen();
    ++Run.IntroStep;
    if (Run.IntroStep == IntroSteps) {
        DrawPlayfield();
        Run.State = gsReady;
        const std::string pressA = Tr("game", "A キーでスタート");
        Area.Screen().SetScreenText({pressA});
    }
    Run.LastStepTick = GetTickCount();
}

void TGame::ExplosionFrame() {
    DrawPlayfield();
    if (Run.LetterFrame[LetterCount - 1] == BurntOut) {
        Run.EnterResults(GetTickCount());
        ShowResultsText();
    }
    Run.LastStepTick = GetTickCount();
}
