/*
 * Implements TMainWindow's player-file methods. They list the stored names, load the ranking, and
 * load one player's record and settings; saving and deleting go to the player store. The file
 * holds a record count, that many player records, and then the ranking table, and the readers
 * follow that order.
 */
#include <algorithm>

#include "mainwin/mainwin.h"
#include "platform/files/filestream.h"
#include "platform/forms/application.h"
#include "platform/language/translate.h"
#include "players/defaults.h"
#include "players/names.h"
#include "players/playerfile.h"
#include "players/playerstore.h"

void TMainWindow::ReadPlayerFile() {
    // With no file yet, every ranking slot gets the default entry and the player list stays empty.
    if (!FileExists(PlayerFileName)) {
        const TPlayerRecord entry = DefaultRankingEntry();
        std::fill(std::begin(Ranking), std::end(Ranking), entry);
        return;
    }
    TFileStream file(PlayerFileName, fmOpenRead | fmShareDenyNone);
    const int32_t count = ReadCount(file);
    for (int32_t i = 0; i < count; ++i) {
        TPlayerRecord record;
        ReadRecord(file, record);
        PlayerList->AddItem(std::string(NameOf(record)));
    }
    // The ranking follows the records, so all count records must be read first to reach it.
    file.ReadBuffer(Ranking, sizeof Ranking);
}

void TMainWindow::SavePlayer() {
    StorePlayer(PlayerFileName, Player, PlayerOrigin, Ranking);
}

void TMainWindow::LoadPlayer(const char* name) {
    TFileStream file(PlayerFileName, fmOpenRead | fmShareDenyNone);
    const int32_t count = ReadCount(file);
    bool found = false;
    // Stops at the first record with the same name; any later duplicate is never read.
    for (int32_t i = 0; i < count && !found; ++i) {
        TPlayerRecord scratch;
        ReadRecord(file, scratch);
        if (SameName(scratch, name)) {
            Player = scratch;
            found = true;
        }
    }
    if (found) {
        // Keeps that the record came from the file, with its play count at load; SavePlayer passes
        // this on to StorePlayer.
        PlayerOrigin = {true, Player.PlayCount};
        // Each stored flag turns on when it is nonzero, and its menu check follows it.
        SoundOn = Player.SoundOn != 0;
        mnSound->SetChecked(SoundOn);
        TimeOn = Player.TimeOn != 0;
        mnShowTime->SetChecked(TimeOn);
        NeedleOn = Player.NeedleOn != 0;
        mnShowTimeN->SetChecked(NeedleOn);
    } else {
        // When the name is not found, Player and the settings stay as they were.
        Application->MessageBox(Tr("players", "プレイヤーデータが見つかりません"),
                                Tr("players", "予想外のエラー"));
    }
}

void TMainWindow::DeletePlayer(const char* name) {
    RemovePlayer(PlayerFileName, name);
}
