#pragma once
// Where the current player's record came from, as far as a save must know it.
#include <cstdint>

// What a save may take from the stored record of the current player's name.
struct TPlayerOrigin {
    // Loaded from the file or saved to it. A record that is neither (a new
    // registration, the one before any player was chosen) replaces the stored one.
    bool stored = false;
    // The stored PlayCount when the record was loaded or last saved.
    int32_t playCount = 0;
};
