#pragma once
// Reading the small text files in which the system describes itself.
#include <optional>
#include <string>
#include <string_view>

// The whole file; nullopt when it cannot be read.
std::optional<std::string> ReadText(const char* path);

// Splits text into its lines and calls f with each.
template <class F> void ForEachLine(std::string_view text, F f) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        f(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

// The value of the last line KEY=value of a shell-style file (os-release,
// /etc/default/keyboard): unquoted, with backslash escapes inside double quotes.
std::optional<std::string> AssignedValue(std::string_view text, std::string_view key);
