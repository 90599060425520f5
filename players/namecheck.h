#pragma once
// Whether a typed name can become a player's name: it must fit the record's
// Name field and have a code page 932 form.
#include <cstdint>
#include <string>

#include "players/names.h"

enum class TNameFault { None, TooLong, ControlCharacter, NoCp932Form };

// refused: the first typed character without a code page 932 form (UTF-8),
// or empty when every one has a form.
TNameFault CheckPlayerName(const std::string& cp932, const std::string& refused);

// The message that refuses such a name, in UTF-8: it may name a character
// that code page 932 cannot hold.
std::string NameFaultMessage(TNameFault fault, const std::string& refused);
