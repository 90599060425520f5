#pragma once
// Player names as the records hold them: code page 932 bytes ended by a zero
// within the 32 bytes of Name.
#include <cstddef>
#include <string_view>

#include "players/record.h"

// The Name field holds 31 bytes of code page 932 text and its zero.
inline constexpr size_t MaxNameBytes = sizeof(TPlayerRecord::Name) - 1;

// The name's bytes up to the terminating zero. A Name with no zero (written
// by another program) reads as its longest prefix of at most 31 bytes that
// splits no double-byte character, so that lists, comparisons and saves all
// see the name the file keeps once it is written back.
std::string_view NameOf(const TPlayerRecord& record);

// Byte for byte up to the terminating zero: case and blanks count.
bool SameName(const TPlayerRecord& record, std::string_view name);

// Stores at most the 31 bytes that fit before the terminating zero, never
// cutting a double-byte character in two; the rest of Name becomes zero.
void SetName(TPlayerRecord& record, std::string_view name);
