#include "history/history.h"
#include "history/keeprun.h"
#include "history/progressdisplay.h"
#include "mainwin/mainwin.h"
#include "platform/forms/keys.h"
#include "sysinfo/sysinfo.h"

void TMainWindow::StartGame() {
    GamePanel->SetLeft(0);
    GamePanel->SetTop(0);
    GamePanel->Show();
    EntryPanel->Hide();
    Game.Start();
}

void TMainWindow::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    // The moment the key was pressed, even if the game was busy drawing or saving then.
    const uint32_t now = KeyTime();

    switch (Game.Run.State) {
    case gsReady:
        if (Key == VkLetter('A'))
            StartClock(now);
        else if (Key == VK_SPACE)
            mnPlayerInfoClick(this);
        break;
    case gsPlaying:
        if (Key == Game.Run.NextKey())
            CorrectKey(now);
        else
            Mistype(Key, now);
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
    Game.StartClock(now);
    if (Game.Options.SoundOn)
        Sound->Play();
}

void TMainWindow::CorrectKey(uint32_t now) {
    const bool last = Game.Run.Hit(now);
    if (Game.Options.SoundOn) {
        // Each hit sounds from its beginning, cutting off the one before.
        if (Sound->Mode() == mpPlaying)
            Sound->SetPosition(0);
        Sound->Play();
    }
    if (last)
        EndGame();
}

void TMainWindow::Mistype(uint16_t key, uint32_t now) {
    Game.Mistype(key, now);
}

void TMainWindow::EndGame() {
    Game.Finish();
    const TRunScore score = Players.Score(Game.Run.HitTick, Game.Run.MissCount);
    Game.Run.NewBest = score.newBest;
    Game.Run.NewRank = score.place;

    // The run goes to the history first, so a refused save loses none of it.
    // Everything else is in memory before the one save: if it fails, the exit
    // command or the next game's save still stores all of it.
    History->Keep(KeptRun(Game.Run, Players.Name(), Game.Options));
    History->Flush();
    if (Game.Run.NewBest || Game.Run.NewRank != -1) {
        Players.Save();
        // Runs another copy saved meanwhile may have moved this one down, or out.
        if (Game.Run.NewRank != -1)
            Game.Run.NewRank = Players.PlaceOf(score.entry);
    }
}

void TMainWindow::AnimeTimer(TObject*) {
    Game.Step(Players.Player(), Players.Ranking());
}

void TMainWindow::mnPlayerInfoClick(TObject*) {
    Game.ShowRecordScreen(Players.Player(), Players.Ranking());
}

void TMainWindow::mnStartVexoClick(TObject*) {
    StartGame();
}

void TMainWindow::mnVersionInfoClick(TObject*) {
    Game.Area.DrawBackground();
    const std::vector<std::string> lines = DrawSystemInfo(Game.Area.Canvas(), *TitleImage);
    Game.ShowStill(gsSystemInfo, lines);
}

void TMainWindow::mnProgressClick(TObject*) {
    Progress->Show(Players.Name());
}

// The results screen of a kept run, as it follows a game: its own pace and
// colours, then the space bar starts the next game.
void TMainWindow::ReplayRun(int64_t id) {
    // The window stays open on the selection panel, where no game is shown.
    if (Game.Run.State == gsEntry)
        return;
    if (const std::optional<TGameRun> run = RunToReplay(*History, id))
        Game.Replay(*run);
}
