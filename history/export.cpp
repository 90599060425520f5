#include "history/export.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "history/runstore.h"
#include "platform/text/text.h"

namespace {

// A field as CSV wants it: quoted, with quotes doubled, when it needs to be.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void WriteHeader(std::ostream& out) {
    out << "player,finished_at,run_ms,mistypes";
    for (char letter = 'B'; letter <= 'Z'; ++letter)
        out << ',' << letter;
    out << '\n';
}

void WriteRun(std::ostream& out, const TRun& run) {
    out << CsvField(Cp932ToUtf8(run.Player)) << ',' << IsoUtc(run.FinishedAt) << ',' << run.RunMs()
        << ',' << run.Mistypes;
    for (int i = 1; i < LetterCount; ++i)
        out << ',' << run.Times[i];
    out << '\n';
}

} // namespace

std::string IsoUtc(int64_t milliseconds) {
    using namespace std::chrono;
    const sys_time<std::chrono::milliseconds> moment{std::chrono::milliseconds(milliseconds)};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::milliseconds> time{moment - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()),
                  int(time.subseconds().count()));
    return text;
}

int ExportRuns(const std::string& fileName, const std::optional<std::string>& utf8Player,
               std::ostream& out, std::ostream& err) {
    std::optional<std::string> player;
    if (utf8Player) {
        player = Utf8ToCp932(*utf8Player);
        if (!player) {
            err << "zorvik-vexo: \"" << *utf8Player << "\" cannot be a player's name\n";
            return 1;
        }
    }
    // No file yet: no runs, and none is made.
    if (!std::filesystem::exists(fileName)) {
        WriteHeader(out);
        return 0;
    }
    try {
        TRunStore store(fileName, 2000, TOpenMode::ReadOnly);
        const std::vector<TRun> runs = store.Runs(player);
        WriteHeader(out);
        for (const TRun& run : runs)
            WriteRun(out, run);
    } catch (const EStoreError& e) {
        err << "zorvik-vexo: " << fileName << ": cannot read the runs ("
            << (e.Fault() == TStoreFault::NotADatabase ? "damaged, or not this game's history"
                                                       : e.what())
            << ")\n";
        return 1;
    }
    out.flush();
    return out ? 0 : 1;
}
