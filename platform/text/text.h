#pragma once
// Every text of the game is a code page 932 byte string. This is the one place
// that converts between those bytes and UTF-8 (the encoding of the sources).
#include <optional>
#include <string>
#include <string_view>

// UTF-8 to code page 932; nullopt when a character has no code page 932 form.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// Code page 932 to UTF-8; bytes that are not valid code page 932 become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to code page 932 only when the bytes convert back to the very same
// text: several characters share one code page 932 form (U+2212 and U+FF0D
// both become 81 7C), and such a text would not stay itself.
std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8);

// A typed text as code page 932. Japanese input methods type a few
// characters in their JIS form (U+301C WAVE DASH, U+2016, U+2212, U+00A2,
// U+00A3, U+00AC, U+2014) where code page 932 reads its bytes as another code
// point (U+FF5E FULLWIDTH TILDE for 81 60): those take the bytes that stand
// for them, so that both forms give the same bytes. Every other character
// must convert back to itself.
struct TTypedCp932 {
    std::string cp932;   // the text's bytes, '?' for each character without a form
    std::string refused; // the first character without a form (UTF-8), or empty
};
TTypedCp932 TypedToCp932(std::string_view utf8);

// A text of the sources (UTF-8) as code page 932; for texts known to convert.
std::string Cp932(std::string_view utf8);

// Whether byte opens a double-byte character of code page 932.
bool Cp932LeadByte(unsigned char byte);

// The longest prefix of cp932 of at most limit bytes that splits no
// double-byte character; a lead byte without its second byte is left out.
std::string_view CutCp932(std::string_view cp932, size_t limit);
