#pragma once
// The main window: its controls, the rooms' objects it holds, and the
// handlers that call them. The state lives in those objects: the run in
// progress with the game, the players and the ranking with the players, the
// runs kept with the history.
#include <cstdint>
#include <memory>
#include <string>

#include "game/game.h"
#include "platform/forms/form.h"
#include "players/players.h"

class THistory;
class TProgressDisplay;

class TMainWindow : public TForm {
  public:
    TObject* MainMenu1;
    TMenuItem* mnMenu;
    TMenuItem* mnEnd;
    TMenuItem* mnBar2;
    TMenuItem* mnPlayerInfo;
    TMenuItem* mnVersionInfo;
    TMenuItem* mnSound;
    TMenuItem* mnShowTime;
    TMenuItem* mnShowTimeN;
    TPanel* EntryPanel;
    TPanel* GamePanel;
    TImage* MainScreen;
    TImage* AlphabetImage;
    TImage* BombImage;
    TImage* BombMaskImage;
    TImage* BackgroundImage;
    TImage* OffScreen;
    TImage* TargetImage;
    TButton* Enter;
    TButton* Delete;
    TListBox* PlayerList;
    TLabel* Label1;
    TLabel* Label2;
    TEdit* NewEntry;
    TTimer* Anime;
    TMediaPlayer* Sound;
    TMenuItem* mnBar3;
    TMenuItem* mnStartVexo;
    TImage* RestoreImage;
    TImage* RestoreMaskImage;
    TImage* TitleImage;
    TMenuItem* N1;
    TMenuItem* mnChangePlayer;
    TMenuItem* K1;
    TMenuItem* mnProgress;

    void mnSoundClick(TObject* Sender);
    void mnShowTimeClick(TObject* Sender);
    void mnShowTimeNClick(TObject* Sender);
    void mnExitClick(TObject* Sender);
    void EnterClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void AnimeTimer(TObject* Sender);
    void mnPlayerInfoClick(TObject* Sender);
    void mnStartVexoClick(TObject* Sender);
    void mnVersionInfoClick(TObject* Sender);
    void PlayerListDblClick(TObject* Sender);
    void PlayerListKeyPress(TObject* Sender, char& Key);
    void NewEntryKeyPress(TObject* Sender, char& Key);
    void DeleteClick(TObject* Sender);
    void mnChangePlayerClick(TObject* Sender);
    void K1Click(TObject* Sender);
    void mnProgressClick(TObject* Sender);

    explicit TMainWindow(TObject* Owner);
    ~TMainWindow() override;

  private:
    friend class TMainWindowPeer; // tests read the fields nothing on screen shows

    void BindEvents();
    TPictures Pictures();

    void StartGame();
    void StartClock(uint32_t now);
    void CorrectKey(uint32_t now);
    void Mistype(uint16_t key, uint32_t now);
    void EndGame();
    void ReadPlayerFile();
    void LoadPlayer(const std::string& name);
    void ShowOptions();
    void ReplayRun(int64_t id);

    TGame Game;
    TPlayers Players;
    std::unique_ptr<THistory> History;
    std::unique_ptr<TProgressDisplay> Progress;
};

extern TMainWindow* MainWindow;
