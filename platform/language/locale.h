#pragma once
// Which language the user's locale asks for, among those the game speaks.
#include <functional>

enum class TLanguage { Japanese, English };

// Reads one environment variable; null when it is unset.
using TEnvironment = std::function<const char*(const char* name)>;

// The language of the messages as gettext chooses it: the locale is the first
// of LC_ALL, LC_MESSAGES and LANG that is set; when it is C or POSIX the texts
// stay as written (Japanese); otherwise LANGUAGE, a list of languages by
// preference, or else the locale itself, picks the first language we have.
// Japanese, the language of the sources, is the default for everything else.
TLanguage LanguageOfLocale(const TEnvironment& environment);
// The same, for the process's own environment.
TLanguage LanguageOfLocale();
