/*
 * Creates the tables of an early history database: runs, with one integer column for each letter,
 * and their mistypes, plus indexes from version 2 on.
 */
#include "support/history/oldschema.h"

#include <string>

void CreateOldSchema(TDatabase& db, int version) {
    std::string letters;
    // Gives 26 columns, from ", a INTEGER NOT NULL" to ", z INTEGER NOT NULL".
    for (char c = 'a'; c <= 'z'; ++c)
        letters += std::string(", ") + c + " INTEGER NOT NULL";
    db.Execute("CREATE TABLE runs(id INTEGER PRIMARY KEY, player BLOB NOT NULL,"
               " finished_at INTEGER NOT NULL, mistypes INTEGER NOT NULL,"
               " sound INTEGER NOT NULL, time_shown INTEGER NOT NULL,"
               " needle INTEGER NOT NULL" +
               letters +
               ");"
               "CREATE TABLE mistypes(run INTEGER NOT NULL, expected INTEGER NOT NULL,"
               " pressed INTEGER NOT NULL, at_ms INTEGER NOT NULL);");
    // Version 1 gets the tables without indexes.
    if (version >= 2)
        db.Execute("CREATE INDEX runs_by_player ON runs(player, finished_at);"
                   "CREATE INDEX mistypes_by_run ON mistypes(run);");
}
