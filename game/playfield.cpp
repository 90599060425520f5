/*
 * Draws one frame of the ring during play and finish. It lays down the background, then each live
 * bomb at its next frame, then the letters not yet typed, then the target on the next letter, and
 * optionally the time and a needle. Drawing a bomb also advances its frame, so each call is one
 * animation step rather than a plain redraw.
 */
#include <cmath>
#include <string>

#include "game/figures.h"
#include "game/game.h"
#include "game/ring.h"
#include "platform/language/translate.h"
#include "platform/time/ticks.h"
#include "players/ranking.h"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr const char* Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Where the texts of a finished run stand, and the needle's length.
constexpr int32_t NewBestY = 152;
constexpr int32_t TimeY = 168;
constexpr int32_t NewRankY = 232;
constexpr int32_t NeedleLength = 100;
// The last frame of an explosion.
constexpr int32_t BurntOut = 8;

} // namespace

void TGame::DrawPlayfield() {
    TCanvas& canvas = Area.Canvas();

    Area.DrawBackground();

    for (int32_t p = Run.FirstLiveBomb; p < Run.HitCount; ++p) {
        // A bomb that has shown frames 0 to 7 stays at 8. Later scans start from it, so the bombs
        // burnt out before it are passed over.
        if (Run.LetterFrame[p] == BurntOut) {
            Run.FirstLiveBomb = p;
            continue;
        }
        const TRingPoint corner = BombCorner(p);
        Area.DrawBomb(corner.x, corner.y, Run.LetterFrame[p]);
        ++Run.LetterFrame[p];
    }

    for (int32_t j = Run.HitCount; j < LetterCount; ++j) {
        const TRingPoint corner = GlyphCorner(j);
        Area.DrawLetter(corner.x, corner.y, Letters[j]);
    }

    const TRingPoint target = GlyphCorner(Run.HitCount);
    const TRect marker = Rect(target.x, target.y, target.x + TileSide, target.y + TileSide);
    TCanvas& targetImage = Area.Pictures().Target->Canvas();
    canvas.CopyMode = SRCAND;
    // The marker's mask is the lower tile of the Target picture and is ANDed first; its image, the
    // upper tile, is then XORed over it.
    canvas.CopyRect(marker, targetImage, Rect(0, TileSide, TileSide, 2 * TileSide));
    canvas.CopyMode = SRCINVERT;
    canvas.CopyRect(marker, targetImage, Rect(0, 0, TileSide, TileSide));

    if (Options.TimeOn || Options.NeedleOn) {
        int32_t elapsed = 0;
        if (Run.State == gsPlaying) {
            elapsed = TickDifference(GetTickCount(), Run.HitTick[0]);
        } else {
            // After Z the clock stops at the run's time. Any earned messages are drawn in the
            // small font, which is then reset to 64 for the time.
            if (Run.NewBest) {
                canvas.Font.Height = 16;
                const std::string message = Tr("game", "** 最短記録更新!! **");
                canvas.TextOut(PlayAreaCentre - canvas.TextWidth(message) / 2, NewBestY, message);
                canvas.Font.Height = 64;
            }
            if (Run.NewRank != -1) {
                canvas.Font.Height = 16;
                const std::string message =
                    Arg(Tr("game", "%1位にランクイン!!"), std::to_string(Run.NewRank + 1));
                canvas.TextOut(PlayAreaCentre - canvas.TextWidth(message) / 2, NewRankY, message);
                canvas.Font.Height = 64;
            }
            elapsed = Run.RunTime();
        }

        char text[13];
        FormatSeconds(text, elapsed);
        const int w = canvas.TextWidth(text);

        if (Options.NeedleOn) {
            canvas.MoveTo(PlayAreaCentre, PlayAreaCentre);
            const int32_t a = elapsed % 1000;
            // The needle makes one turn per second, clockwise from straight up: at 250 ms it has
            // turned a quarter, so it ends at (300, 200).
            const double angle = a * 0.001 * 2 * Pi;
            canvas.LineTo(static_cast<int>(std::sin(angle) * NeedleLength + PlayAreaCentre),
                          static_cast<int>(PlayAreaCentre - std::cos(angle) * NeedleLength));
        }
        if (Options.TimeOn)
            canvas.TextOut(PlayAreaCentre - w / 2, TimeY, text);
    }

    Area.PresentScreen();
}
