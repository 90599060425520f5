#pragma once
// The runs kept, as CSV for other programs.
#include <optional>
#include <ostream>
#include <string>

enum class TExportResult {
    Written,
    NoRuns, // a player was named who has none: the header alone is written
    Failed, // the file could not be read, or out not written
};

// Writes every run of the file (only the player's when one is named, in
// UTF-8), oldest first, as UTF-8 CSV to out; troubles go to err. A name that
// begins like a spreadsheet's formula is written behind an apostrophe.
TExportResult ExportRuns(const std::string& fileName, const std::optional<std::string>& utf8Player,
                         std::ostream& out, std::ostream& err);

// A moment in milliseconds since 1970 as ISO 8601 UTC: 2026-12-12T20:55:03.123Z.
std::string IsoUtc(int64_t milliseconds);
