#pragma once
// The program's start-up, and where the game plays.
#include <optional>
#include <string>

// Sets up the application, creates the main window and runs the message
// loop. Returns the exit code.
int RunZorvikVexo(int argc, char** argv);

// The folder of the pictures, sound and help an installed game brings; none
// when the game runs where it was built.
std::optional<std::string> InstalledAssets();
// Where the installed game plays: a folder of its own in the user's data
// folder. Throws Exception when the user has no home.
std::string GameDataFolder();
