/*
 * Handles the command line before any window opens, then starts the game. The loop answers
 * --version, --help/-h and --export-runs straight from argv and exits without loading the GUI
 * toolkit. Run export writes history as CSV through ExportRuns, reading the history file that
 * HistoryToExport picks. If no display can be found and no Qt platform was chosen, the program
 * stops with a plain message and status 1. Otherwise it hands argc and argv unchanged to
 * RunZorvikVexo.
 */
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "history/export.h"
#include "history/history.h"
#include "mainwin/startup.h"
#include "project.h"

namespace {

// The --help text; it also documents the export exit status and the two places where the game
// keeps its files.
constexpr std::string_view kUsage =
    "Usage: zorvik-vexo [--help | --version | --export-runs [NAME]]\n"
    "A typing time trial: type the letters A to Z on a ring in order.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --export-runs [NAME]\n"
    "             write every run kept in history.db (only NAME's when given)\n"
    "             to standard output as UTF-8 CSV, oldest first, and exit;\n"
    "             the status is 1 when NAME has no runs\n"
    "\n"
    "Installed, the game plays in ${XDG_DATA_HOME:-~/.local/share}/zorvik-vexo,\n"
    "where the players' file userdata.dat is kept; run from its build folder,\n"
    "it plays in the folder it is started in. Other arguments go to Qt\n"
    "(for example -platform wayland).\n";

// Installed, the runs are kept in the user's data folder; run where it was
// built, in the folder it is started in.
std::string HistoryToExport() {
    // When not installed, the bare file name resolves against the working directory, which matches
    // where the game plays in that case.
    if (!InstalledAssets())
        return HistoryFileName;
    // If GameDataFolder throws, the bare name is used, so looking up the folder never stops an
    // export.
    try {
        return GameDataFolder() + "/" + HistoryFileName;
    } catch (const std::exception&) {
        return HistoryFileName;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so they need no display.
    for (int i = 1; i < argc; ++i) {
        // The first recognised option wins and the rest of argv is ignored; for example
        // "--export-runs --help" exports the runs of a player named "--help".
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            std::cout << "zorvik-vexo " ZV_VERSION "\n";
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (argument == "--export-runs") {
            std::optional<std::string> name;
            // Whatever argument follows is taken as the name, even one that looks like an option;
            // with none, every player's runs are exported.
            if (i + 1 < argc)
                name = argv[i + 1];
            // Only a Written result gives status 0; every other TExportResult gives 1.
            return ExportRuns(HistoryToExport(), name, std::cout, std::cerr) ==
                           TExportResult::Written
                       ? 0
                       : 1;
        }
    }
    // Qt would abort without a display; say so in words instead.
    bool platformGiven = std::getenv("QT_QPA_PLATFORM") != nullptr;
    // A -platform argument anywhere, or QT_QPA_PLATFORM in the environment, counts as a choice;
    // the value after -platform is not checked here.
    for (int i = 1; i < argc; ++i)
        platformGiven = platformGiven || std::string_view(argv[i]) == "-platform";
    // The display check runs only when no platform was chosen, so headless platforms such as
    // -platform offscreen still reach Qt.
    if (!platformGiven && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << "zorvik-vexo: no display found (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set); start the game from a desktop session\n";
        return 1;
    }
    // argv is passed on in full, so Qt sees -platform and any other toolkit options.
    return RunZorvikVexo(argc, argv);
}
