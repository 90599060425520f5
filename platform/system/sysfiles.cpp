/*
 * Reads small system text files whole and finds shell-style KEY=value assignments in them. Values
 * are unquoted from single quotes, from double quotes, or from no quotes.
 */
#include "platform/system/sysfiles.h"

#include <fstream>
#include <sstream>

namespace {

std::string UnquoteValue(std::string_view raw) {
    // Trailing blanks, and the CR of a CRLF line, are dropped before the quotes are checked.
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r'))
        raw.remove_suffix(1);
    // Single quotes keep their content as it is, backslashes included.
    if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'')
        return std::string(raw.substr(1, raw.size() - 2));
    const bool doubleQuoted = raw.size() >= 2 && raw.front() == '"' && raw.back() == '"';
    if (doubleQuoted)
        raw = raw.substr(1, raw.size() - 2);
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
        // A backslash makes the next character literal, in a double-quoted or an unquoted value
        // alike; a lone trailing backslash is kept.
        if (raw[i] == '\\' && i + 1 < raw.size())
            ++i;
        value += raw[i];
    }
    return value;
}

} // namespace

std::optional<std::string> ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> AssignedValue(std::string_view text, std::string_view key) {
    std::optional<std::string> found;
    ForEachLine(text, [&](std::string_view line) {
        // Each later match overwrites found, so the last assignment wins. "NAMEX=..." does not
        // match "NAME", because the byte after the key must be '='.
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=')
            found = UnquoteValue(line.substr(key.size() + 1));
    });
    return found;
}
