#pragma once
// The runs kept, as CSV for other programs.
#include <optional>
#include <ostream>
#include <string>

// Writes every run of the file (only the player's when one is named, in
// UTF-8), oldest first, as UTF-8 CSV to out; troubles go to err. Returns the
// exit status: 0 when written, 1 when the file could not be read.
int ExportRuns(const std::string& fileName, const std::optional<std::string>& utf8Player,
               std::ostream& out, std::ostream& err);

// A moment in milliseconds since 1970 as ISO 8601 UTC: 2026-12-12T20:55:03.123Z.
std::string IsoUtc(int64_t milliseconds);
