#pragma once
// Where the installed game plays: a folder of its own in the user's data
// folder, which holds the players' file and copies of the sound and help files.
#include <optional>
#include <string>
#include <vector>

// The user's data folder by the XDG rules: $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share, with the home from the password database
// when HOME is unset or empty. Throws Exception when there is no home at all.
std::string UserDataHome();

// The folder `relative` to the running binary's own folder, when it exists:
// where an installed binary finds its data; none for one run where it was built.
std::optional<std::string> BesideBinary(const std::string& relative);

// Makes `folder` and its parents when missing, brings in each of `files` from
// `assets` when the copy there is missing or older (keeping the source's time,
// so a later update is seen as newer), checks that the folder is the user's
// own (links followed) and can be written, and makes it the working
// directory. Throws Exception saying what failed.
void EnterDataFolder(const std::string& folder, const std::string& assets,
                     const std::vector<std::string>& files);
