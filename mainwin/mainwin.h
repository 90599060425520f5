#pragma once
// The main window: every control, picture and state field of the game, and
// the handlers and operations of every subsystem. Its member functions are
// defined in the folder of the subsystem they belong to.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/run.h"

#include "platform/forms/form.h"
#include "players/origin.h"
#include "players/record.h"

class THistory;
class TProgressWindow;
class TRunStore;
struct TProgressView;

enum TGameState : int32_t {
    gsEntry = 0,
    gsIntro = 1,
    gsReady = 2,
    gsPlaying = 3,
    gsFinishing = 4,
    gsResults = 5,
    gsRanking = 6,
    gsSystemInfo = 7,
};

// The lines under the results' letters; rank and best are empty when not earned.
struct TResultLines {
    std::string rank, best, clearTime, perKey, speed;
};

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

    void StartGame();
    void StartClock(uint32_t now);
    void CorrectKey(uint32_t now);
    void Mistype();
    void EndGame();
    void DrawPlayfield();
    void FormatSeconds(char* buffer, int32_t milliseconds);
    void DrawLetter(int32_t x, int32_t y, char ch);
    void DrawBackground();
    void CopyToScreen(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void PresentScreen();
    void DrawBomb(int32_t x, int32_t y, int32_t frame);
    void DrawRestore(int32_t x, int32_t y, int32_t frame);
    void ReadPlayerFile();
    void SavePlayer();
    void LoadPlayer(const char* name);
    void DeletePlayer(const char* name);
    void RegisterPlayer(const std::string& name);

    // The runs kept (history/).
    enum class TDeletion { Cancel, PlayerOnly, WithRuns };
    void NoteMistype(uint16_t key, uint32_t now);
    void KeepRun();
    TDeletion AskDeletion(const std::string& name);
    // The player's runs deleted, or the user told why not.
    bool DeleteRuns(const std::string& name);
    void ShowProgress(const std::string& player);
    TProgressView ReadProgress(TRunStore& store, const std::string& player);
    void RefreshProgress(const std::string& deleted = {});
    void ReplayRun(int64_t id);
    void ExportShownRuns();

    // The steps of the animated screens (game/animation.cpp, game/results.cpp,
    // game/recordscreen.cpp).
    std::optional<uint32_t> AnimeNextDue() const;
    std::optional<uint32_t> ResultsNextDue() const;
    void IntroFrame();
    void ExplosionFrame();
    void ResultsTick();
    void DrawResultsFrame();
    void RecordScreenFrame();
    TResultLines ResultLines();
    void ShowResultsText();
    std::vector<std::string> RecordScreenLines();
    std::string SecondsText(int32_t milliseconds);

    TGameState GameState = gsEntry;
    int32_t HitCount = 0;
    int32_t FirstLiveBomb = 0;
    int32_t RevealCount = 0;
    int32_t ResultRows = 0;
    int32_t IntroStep = 0;
    int32_t InfoStep = 0;
    int32_t NewRank = 0;
    int32_t MissCount = 0;
    int32_t LetterFrame[26] = {};
    uint32_t LastStepTick = 0;
    uint32_t RevealTick = 0;
    uint32_t HitTick[26] = {};
    bool SoundOn = false;
    bool TimeOn = false;
    bool NeedleOn = false;
    bool NewBest = false;
    TPlayerRecord Player = {};
    TPlayerOrigin PlayerOrigin;
    TPlayerRecord Ranking[10] = {};
    std::vector<TMistypeEntry> Mistakes;
    std::unique_ptr<THistory> History;
    std::unique_ptr<TProgressWindow> ProgressWindow;
    std::vector<std::string> ProgressPlayers;
    std::string ProgressPlayer;
};

extern TMainWindow* MainWindow;
