#pragma once
// The tables of history.db as older releases left them, for migration tests.
#include "platform/store/database.h"

// Version 1: the runs and their mistypes; from version 2 their indexes too.
// The version number itself is left to the caller, written after the rows.
void CreateOldSchema(TDatabase& db, int version);
