/*
 * Builds the main window from its layout and looks each control up by its object name. It then
 * binds the controls' events and creates the game, the players, the history and the progress
 * display. It also handles the three option menus, help and the exit command. Order matters in the
 * constructor: every control pointer is set before BindEvents attaches handlers through it, and
 * the history exists before the progress display, which holds a reference to it. Each option
 * toggle keeps the menu check, the game's options and the players' object in step.
 */
#include "mainwin/mainwin.h"

#include "history/history.h"
#include "history/progressdisplay.h"
#include "mainwin/layout.h"
#include "platform/forms/application.h"
#include "platform/system/keyboardconfig.h"

// Given to the application's CreateForm at start-up and reset to null when the program ends.
TMainWindow* MainWindow = nullptr;

namespace {

// The client area the layout was made for, the play area within it.
constexpr int ClientSide = 402;

} // namespace

// The TForm base is built first, so the layout exists when Game's initialiser looks its pictures
// up through Pictures, before any pointer field below is set.
TMainWindow::TMainWindow(TObject*) : TForm(MainWinLayout), Game(Pictures()) {
    MainMenu1 = Component("MainMenu1");
    mnMenu = MenuItem("mnMenu");
    mnEnd = MenuItem("mnEnd");
    mnBar2 = MenuItem("mnBar2");
    mnPlayerInfo = MenuItem("mnPlayerInfo");
    mnVersionInfo = MenuItem("mnVersionInfo");
    mnSound = MenuItem("mnSound");
    mnShowTime = MenuItem("mnShowTime");
    mnShowTimeN = MenuItem("mnShowTimeN");
    EntryPanel = Panel("EntryPanel");
    GamePanel = Panel("GamePanel");
    MainScreen = Image("MainScreen");
    AlphabetImage = Image("AlphabetImage");
    BombImage = Image("BombImage");
    BombMaskImage = Image("BombMaskImage");
    BackgroundImage = Image("BackgroundImage");
    OffScreen = Image("OffScreen");
    TargetImage = Image("TargetImage");
    Enter = Button("Enter");
    Delete = Button("Delete");
    PlayerList = ListBox("PlayerList");
    Label1 = Label("Label1");
    Label2 = Label("Label2");
    NewEntry = Edit("NewEntry");
    Anime = Timer("Anime");
    Sound = MediaPlayer("Sound");
    mnBar3 = MenuItem("mnBar3");
    mnStartVexo = MenuItem("mnStartVexo");
    RestoreImage = Image("RestoreImage");
    RestoreMaskImage = Image("RestoreMaskImage");
    TitleImage = Image("TitleImage");
    N1 = MenuItem("N1");
    mnChangePlayer = MenuItem("mnChangePlayer");
    K1 = MenuItem("K1");
    mnProgress = MenuItem("mnProgress");
    // Only after every pointer above is set, as each handler is attached through one of them.
    BindEvents();

    // Every option starts cleared until LoadPlayer or a menu toggle sets it.
    Game.Options = {};
    // A square client area, ClientSide pixels each way.
    SetClientWidth(ClientSide);
    SetClientHeight(ClientSide);
    EntryPanel->SetLeft(0);
    // The window opens on the selection panel, where FormKeyDown ignores every key and ReplayRun
    // refuses.
    Game.Run.State = gsEntry;
    MainScreen->SetScreenText({});
    Sound->Open();
    ReadPlayerFile();
    History = std::make_unique<THistory>(HistoryFileName);
    // The lambda reads the keyboard layout again each time the display calls it, not once here.
    Progress = std::make_unique<TProgressDisplay>(*this, *History,
                                                  [] { return ReadKeyboardNames().layout; });
    // A replay asked for in the progress window comes back through ReplayRun.
    Progress->OnReplay = [this](int64_t id) { ReplayRun(id); };
}

TMainWindow::~TMainWindow() = default;

// Looked up by object name in the order TPictures takes them; called from the constructor's
// initialiser list, before the pointer fields are set.
TPictures TMainWindow::Pictures() {
    return {Image("MainScreen"),    Image("OffScreen"),    Image("BackgroundImage"),
            Image("AlphabetImage"), Image("TargetImage"),  Image("BombImage"),
            Image("BombMaskImage"), Image("RestoreImage"), Image("RestoreMaskImage")};
}

void TMainWindow::BindEvents() {
    mnSound->OnClick = [this](TObject* s) { mnSoundClick(s); };
    mnShowTime->OnClick = [this](TObject* s) { mnShowTimeClick(s); };
    mnShowTimeN->OnClick = [this](TObject* s) { mnShowTimeNClick(s); };
    mnEnd->OnClick = [this](TObject* s) { mnExitClick(s); };
    Enter->OnClick = [this](TObject* s) { EnterClick(s); };
    OnKeyDown = [this](TObject* s, uint16_t& key, TShiftState shift) {
        FormKeyDown(s, key, shift);
    };
    Anime->OnTimer = [this](TObject* s) { AnimeTimer(s); };
    // The timer takes the time of its next tick from the game.
    Anime->SetOnNextDue([this] { return Game.NextDue(); });
    mnPlayerInfo->OnClick = [this](TObject* s) { mnPlayerInfoClick(s); };
    mnStartVexo->OnClick = [this](TObject* s) { mnStartVexoClick(s); };
    mnVersionInfo->OnClick = [this](TObject* s) { mnVersionInfoClick(s); };
    PlayerList->OnDblClick = [this](TObject* s) { PlayerListDblClick(s); };
    PlayerList->OnKeyPress = [this](TObject* s, char& key) { PlayerListKeyPress(s, key); };
    NewEntry->OnKeyPress = [this](TObject* s, char& key) { NewEntryKeyPress(s, key); };
    Delete->OnClick = [this](TObject* s) { DeleteClick(s); };
    mnChangePlayer->OnClick = [this](TObject* s) { mnChangePlayerClick(s); };
    K1->OnClick = [this](TObject* s) { K1Click(s); };
    mnProgress->OnClick = [this](TObject* s) { mnProgressClick(s); };
}

// Flips the check, then copies it to the game's options and to the players' object, so the menu,
// the game and the stored player agree.
void TMainWindow::mnSoundClick(TObject*) {
    mnSound->SetChecked(!mnSound->Checked());
    Game.Options.SoundOn = mnSound->Checked();
    Players.SetSoundOn(Game.Options.SoundOn);
}

void TMainWindow::mnShowTimeClick(TObject*) {
    mnShowTime->SetChecked(!mnShowTime->Checked());
    Game.Options.TimeOn = mnShowTime->Checked();
    Players.SetTimeOn(Game.Options.TimeOn);
    // The ready screen is redrawn at once to show the change; in other states nothing is redrawn
    // here.
    if (Game.Run.State == gsReady)
        Game.DrawPlayfield();
}

void TMainWindow::mnShowTimeNClick(TObject*) {
    mnShowTimeN->SetChecked(!mnShowTimeN->Checked());
    Game.Options.NeedleOn = mnShowTimeN->Checked();
    Players.SetNeedleOn(Game.Options.NeedleOn);
    if (Game.Run.State == gsReady)
        Game.DrawPlayfield();
}

void TMainWindow::K1Click(TObject*) {
    // Context 1 of the help file named at start-up.
    Application->HelpContext(1);
}

void TMainWindow::mnExitClick(TObject*) {
    // The runs first: a refused save keeps the window open, and the display
    // may go before the user can try again.
    History->Flush();
    Players.Save();
    Close();
}
