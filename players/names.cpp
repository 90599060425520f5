/*
 * Reads, compares and writes the zero-ended code page 932 name of a player record, and keeps every
 * stored name within MaxNameBytes of whole characters.
 */
#include "players/names.h"

#include <cstring>

#include "platform/text/text.h"

std::string_view NameOf(const TPlayerRecord& record) {
    const void* end = std::memchr(record.Name, 0, sizeof record.Name);
    if (!end)
        return CutCp932({record.Name, sizeof record.Name}, MaxNameBytes);
    return {record.Name, static_cast<size_t>(static_cast<const char*>(end) - record.Name)};
}

bool SameName(const TPlayerRecord& record, std::string_view name) {
    return NameOf(record) == name;
}

void SetName(TPlayerRecord& record, std::string_view name) {
    const std::string_view fitting = CutCp932(name, MaxNameBytes);
    // Zeroing first supplies the terminator and clears the bytes of a longer earlier name.
    std::memset(record.Name, 0, sizeof record.Name);
    std::memcpy(record.Name, fitting.data(), fitting.size());
}
