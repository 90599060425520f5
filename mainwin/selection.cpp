/*
 * Handles the player selection panel: filling the list from the player file, entering a chosen or
 * new player, deleting one and returning to the panel. The double-click and key handlers all lead
 * into EnterClick. EnterClick loads or registers the player, enables the menus that need one and
 * starts a game. mnChangePlayerClick disables those menus again and sets the entry state. Deletion
 * removes the runs before the player, then updates the list, the players and the progress display
 * together.
 */
#include "history/deletion.h"
#include "history/history.h"
#include "history/progressdisplay.h"
#include "mainwin/mainwin.h"
#include "platform/forms/application.h"
#include "platform/language/translate.h"
#include "players/namecheck.h"
#include "players/playerfile.h"
#include "players/playerstore.h"

void TMainWindow::ReadPlayerFile() {
    for (const std::string& name : Players.ReadFile())
        PlayerList->AddItem(name);
}

void TMainWindow::LoadPlayer(const std::string& name) {
    // The options and the menus change only when the load succeeds; otherwise the previous ones
    // stay.
    if (Players.Load(name)) {
        const TPlayerRecord& player = Players.Player();
        // The stored flags count any nonzero value as on.
        Game.Options = {player.SoundOn != 0, player.TimeOn != 0, player.NeedleOn != 0};
        ShowOptions();
    }
}

void TMainWindow::ShowOptions() {
    mnSound->SetChecked(Game.Options.SoundOn);
    mnShowTime->SetChecked(Game.Options.TimeOn);
    mnShowTimeN->SetChecked(Game.Options.NeedleOn);
}

void TMainWindow::EnterClick(TObject*) {
    const std::string text = NewEntry->Text();
    if (text.empty()) {
        const int selected = PlayerList->ItemIndex();
        // No typed name and no selection: nothing to enter.
        if (selected == -1) {
            Application->MessageBox(Tr("players", "プレイヤーを選択してください"),
                                    Tr("players", "エントリー"));
            return;
        }
        LoadPlayer(PlayerList->Item(selected));
    } else {
        // Refused before anything is saved; the text stays for correction.
        const std::string refused = NewEntry->CharacterWithoutCp932Form();
        const TNameFault fault = CheckPlayerName(text, refused);
        if (fault != TNameFault::None) {
            Application->MessageBoxUtf8(NameFaultMessage(fault, refused),
                                        Tr("players", "エントリー"));
            return;
        }
        // A stray Enter must not reset a record: a stored name is registered
        // again only when the user says so, else it is chosen as in the list.
        if (IsPlayerStored(PlayerFileName, text) &&
            !Application->AskYesNo(
                Arg(Tr("players", "「%1」は登録済みです。記録を消して登録し直しますか？"), text),
                Tr("players", "エントリー"), false))
            LoadPlayer(text);
        else
            Players.Register(text, Game.Options.SoundOn, Game.Options.TimeOn,
                             Game.Options.NeedleOn);
    }
    // Reached after loading or registering; these are the menus mnChangePlayerClick disabled.
    mnStartVexo->SetEnabled(true);
    mnPlayerInfo->SetEnabled(true);
    mnChangePlayer->SetEnabled(true);
    mnVersionInfo->SetEnabled(true);
    mnProgress->SetEnabled(true);
    StartGame();
}

void TMainWindow::PlayerListDblClick(TObject* Sender) {
    EnterClick(Sender);
}

void TMainWindow::PlayerListKeyPress(TObject* Sender, char& Key) {
    // 13 is Enter and 32 the space bar.
    if (Key == 13 || Key == 32)
        EnterClick(Sender);
}

void TMainWindow::NewEntryKeyPress(TObject* Sender, char& Key) {
    if (Key == 13)
        EnterClick(Sender);
}

void TMainWindow::DeleteClick(TObject*) {
    const int selected = PlayerList->ItemIndex();
    // Nothing selected: nothing to delete.
    if (selected == -1)
        return;
    const std::string name = PlayerList->Item(selected);
    const TDeletion deletion = AskDeletion(*History, name);
    if (deletion == TDeletion::Cancel)
        return;
    // The runs first: a player whose runs could not go stays, to be deleted again.
    if (deletion == TDeletion::WithRuns && !DeleteRuns(*History, name))
        return;
    PlayerList->DeleteItem(selected);
    // The list item goes by index and the player by name; the progress display is then refreshed
    // for that name.
    Players.Delete(name);
    Progress->Refresh(name);
}

void TMainWindow::mnChangePlayerClick(TObject*) {
    EntryPanel->Show();
    GamePanel->Hide();
    mnStartVexo->SetEnabled(false);
    mnPlayerInfo->SetEnabled(false);
    mnChangePlayer->SetEnabled(false);
    mnVersionInfo->SetEnabled(false);
    mnProgress->SetEnabled(false);
    // The entry state makes FormKeyDown ignore keys and ReplayRun refuse.
    Game.Run.State = gsEntry;
    PlayerList->SetFocus();
}
