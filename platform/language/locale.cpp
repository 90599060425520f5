/*
 * Picks the game's language from the environment the way gettext does, falling back to Japanese.
 * Variables are read through the function given, so any environment can be supplied in place of
 * the process's own.
 */
#include "platform/language/locale.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

std::string_view Variable(const TEnvironment& environment, const char* name) {
    const char* value = environment(name);
    // An unset variable reads as empty, the same as one set to an empty value.
    return value ? value : "";
}

// "en_GB.UTF-8@euro" speaks "en".
std::string_view LanguagePart(std::string_view locale) {
    // With none of the separators present, find_first_of gives npos and substr keeps the whole
    // string.
    return locale.substr(0, locale.find_first_of("_.@"));
}

std::optional<TLanguage> Known(std::string_view locale) {
    const std::string_view language = LanguagePart(locale);
    if (language == "ja")
        return TLanguage::Japanese;
    if (language == "en")
        return TLanguage::English;
    return std::nullopt;
}

} // namespace

TLanguage LanguageOfLocale(const TEnvironment& environment) {
    std::string_view locale;
    // The first non-empty one of the three wins; an empty one is skipped like an unset one.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Variable(environment, name);
        if (!locale.empty())
            break;
    }
    const std::string_view plain = LanguagePart(locale);
    // No locale at all, or C or POSIX, keeps the texts as written whatever LANGUAGE says.
    if (plain.empty() || plain == "C" || plain == "POSIX")
        return TLanguage::Japanese;

    std::string_view preferences = Variable(environment, "LANGUAGE");
    if (preferences.empty())
        preferences = locale;
    while (!preferences.empty()) {
        const size_t colon = preferences.find(':');
        // Each entry, such as "en_US" in "fr:en_US", is cut to its language; entries in a language
        // the game does not speak are skipped.
        if (const auto language = Known(preferences.substr(0, colon)))
            return *language;
        // The last entry has no colon, so the list ends after it.
        preferences = colon == std::string_view::npos ? "" : preferences.substr(colon + 1);
    }
    return TLanguage::Japanese;
}

TLanguage LanguageOfLocale() {
    return LanguageOfLocale([](const char* name) { return std::getenv(name); });
}
