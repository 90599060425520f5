#include "history/export.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>

#include "history/runstore.h"
#include "platform/text/text.h"

namespace {

// Lines end as RFC 4180 has them.
constexpr const char* kLineEnd = "\r\n";

// A field as CSV wants it: quoted, with quotes doubled, when it needs to be.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A spreadsheet takes a cell that begins with one of these for a formula; an
// apostrophe in front makes it text again.
std::string AsText(const std::string& text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return "'" + text;
    return text;
}

void WriteHeader(std::ostream& out) {
    out << "player,finished_at,run_ms,mistypes";
    for (char letter = 'B'; letter <= 'Z'; ++letter)
        out << ',' << letter;
    out << kLineEnd;
}

void WriteRun(std::ostream& out, const TRun& run) {
    out << CsvField(AsText(Cp932ToUtf8(run.Player))) << ',' << IsoUtc(run.FinishedAt) << ','
        << run.RunMs() << ',' << run.Mistypes;
    for (int i = 1; i < LetterCount; ++i)
        out << ',' << run.Times[i];
    out << kLineEnd;
}

// The runs of a file the user may not write, beside the journal of a commit a
// crash left half done: the pair is copied into a folder of the user's own,
// where the copy is rolled back to what was committed and read.
std::vector<TRun> RunsOfACopy(const std::string& fileName,
                              const std::optional<std::string>& player) {
    namespace fs = std::filesystem;
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("zorvik-vexo-" + std::to_string(random()) +
                                                         "-" + std::to_string(random()));
    if (!fs::create_directory(folder))
        throw EStoreError(TStoreFault::CantOpen, folder.string() + ": exists already");
    struct TRemoved {
        fs::path Folder;
        ~TRemoved() {
            std::error_code ignored;
            fs::remove_all(Folder, ignored);
        }
    } removed{folder};
    fs::permissions(folder, fs::perms::owner_all);
    for (const char* suffix : {"", "-journal"})
        fs::copy_file(fileName + suffix, folder / (std::string("history.db") + suffix));
    TRunStore copy((folder / "history.db").string(), 2000, TOpenMode::ReadOnly);
    return copy.Runs(player);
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

TExportResult ExportRuns(const std::string& fileName, const std::optional<std::string>& utf8Player,
                         std::ostream& out, std::ostream& err) {
    std::optional<std::string> player;
    if (utf8Player) {
        player = Utf8ToCp932(*utf8Player);
        if (!player) {
            err << "zorvik-vexo: \"" << *utf8Player << "\" cannot be a player's name\n";
            return TExportResult::Failed;
        }
    }
    std::vector<TRun> runs;
    // No file yet: no runs, and none is made.
    std::error_code missing;
    if (std::filesystem::status(fileName, missing).type() !=
        std::filesystem::file_type::not_found) {
        try {
            try {
                TRunStore store(fileName, 2000, TOpenMode::ReadOnly);
                runs = store.Runs(player);
            } catch (const EStoreError& e) {
                if (e.Fault() != TStoreFault::ReadOnly ||
                    !std::filesystem::exists(fileName + "-journal"))
                    throw;
                runs = RunsOfACopy(fileName, player);
            }
        } catch (const std::filesystem::filesystem_error& e) {
            err << "zorvik-vexo: " << fileName << ": cannot read the runs (" << e.what() << ")\n";
            return TExportResult::Failed;
        } catch (const EStoreError& e) {
            err << "zorvik-vexo: " << fileName << ": cannot read the runs ("
                << (e.Fault() == TStoreFault::NotADatabase ? "damaged, or not this game's history"
                                                           : e.what())
                << ")\n";
            return TExportResult::Failed;
        }
    }
    WriteHeader(out);
    for (const TRun& run : runs)
        WriteRun(out, run);
    out.flush();
    if (!out)
        return TExportResult::Failed;
    // A mistyped name must not look like an empty history.
    if (utf8Player && runs.empty()) {
        err << "zorvik-vexo: " << fileName << ": no runs of \"" << *utf8Player << "\"\n";
        return TExportResult::NoRuns;
    }
    return TExportResult::Written;
}
