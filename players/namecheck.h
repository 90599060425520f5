#pragma once
// Whether a typed name can become a player's name: it must fit the record's
// Name field and have a code page 932 form.
#include <cstdint>
#include <string>

#include "players/names.h"

enum class TNameFault { None, TooLong, BadCharacter };

// representable: whether the typed text has a code page 932 form that
// converts back to the very same text.
TNameFault CheckPlayerName(const std::string& cp932, bool representable);

// The message that refuses such a name, code page 932.
std::string NameFaultMessage(TNameFault fault);
