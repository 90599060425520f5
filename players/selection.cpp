#include "mainwin/mainwin.h"

#include "history/history.h"
#include "platform/forms/application.h"
#include "platform/language/translate.h"
#include "platform/text/text.h"
#include "players/defaults.h"
#include "players/namecheck.h"
#include "players/playerfile.h"
#include "players/playerstore.h"

void TMainWindow::EnterClick(TObject*) {
    const std::string text = NewEntry->Text();
    if (text.empty()) {
        const int selected = PlayerList->ItemIndex();
        if (selected == -1) {
            Application->MessageBox(Tr("players", "プレイヤーを選択してください"),
                                    Tr("players", "エントリー"));
            return;
        }
        LoadPlayer(PlayerList->Item(selected).c_str());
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
            LoadPlayer(text.c_str());
        else
            RegisterPlayer(text);
    }
    mnStartVexo->SetEnabled(true);
    mnPlayerInfo->SetEnabled(true);
    mnChangePlayer->SetEnabled(true);
    mnVersionInfo->SetEnabled(true);
    mnProgress->SetEnabled(true);
    StartGame();
}

void TMainWindow::RegisterPlayer(const std::string& name) {
    // A refused save (a full table, a file that cannot be written) leaves
    // the player chosen before, so that the exit command still saves.
    const TPlayerRecord previous = Player;
    const TPlayerOrigin previousOrigin = PlayerOrigin;
    Player = FreshPlayerRecord(name, SoundOn, TimeOn, NeedleOn);
    PlayerOrigin = {};
    try {
        SavePlayer();
    } catch (...) {
        Player = previous;
        PlayerOrigin = previousOrigin;
        throw;
    }
}

void TMainWindow::PlayerListDblClick(TObject* Sender) {
    EnterClick(Sender);
}

void TMainWindow::PlayerListKeyPress(TObject* Sender, char& Key) {
    if (Key == 13 || Key == 32)
        EnterClick(Sender);
}

void TMainWindow::NewEntryKeyPress(TObject* Sender, char& Key) {
    if (Key == 13)
        EnterClick(Sender);
}

void TMainWindow::DeleteClick(TObject*) {
    const int selected = PlayerList->ItemIndex();
    if (selected == -1)
        return;
    const std::string name = PlayerList->Item(selected);
    const TDeletion deletion = AskDeletion(name);
    if (deletion == TDeletion::Cancel)
        return;
    // The runs first: a player whose runs could not go stays, to be deleted again.
    if (deletion == TDeletion::WithRuns && !DeleteRuns(name))
        return;
    PlayerList->DeleteItem(selected);
    DeletePlayer(name.c_str());
    RefreshProgress(name);
}

void TMainWindow::mnChangePlayerClick(TObject*) {
    EntryPanel->Show();
    GamePanel->Hide();
    mnStartVexo->SetEnabled(false);
    mnPlayerInfo->SetEnabled(false);
    mnChangePlayer->SetEnabled(false);
    mnVersionInfo->SetEnabled(false);
    mnProgress->SetEnabled(false);
    GameState = gsEntry;
    PlayerList->SetFocus();
}
