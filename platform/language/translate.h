#pragma once
// The texts the user reads, in the language chosen at start-up. The sources
// hold every text in Japanese; another language's catalogue maps each of them,
// by context and Japanese text, to its own form (see docs/translations.md).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/language/locale.h"

// Loads the catalogue of `language` and hands it to the toolkit too, so the
// window layouts built afterwards read it. A language without a catalogue, and
// Japanese, leave the texts as written.
void SetLanguage(TLanguage language);
TLanguage CurrentLanguage();

// `source`, a Japanese string literal of the sources (UTF-8), in the current
// language as code page 932 bytes. `context` groups the texts of one folder.
std::string Tr(const char* context, const char* source);

// The same for a text about `count` things, its "%n" replaced by the count:
// the catalogue holds a form for each plural of the language ("1 run",
// "2 runs"). The third argument is there for the tools that gather the texts,
// which read a call of this shape as one with a count; it is always nullptr.
std::string Tr(const char* context, const char* source, std::nullptr_t, int64_t count);

// `text` with its "%1" replaced by `value`: for texts whose words stand in a
// different order around a number or a name in each language.
std::string Arg(std::string text, const std::string& value);

// The name of a file of the game in the current language: "Zrkvexo.hlp" is
// "Zrkvexo.en.hlp" in English.
std::string LocalizedFileName(const std::string& file);
