/*
 * Converts between UTF-8 and code page 932 with iconv. Each direction has one converter, created
 * on first use and kept for the program's life. Built on these are a strict round-trip check and a
 * per-character conversion of typed text that gives a few JIS forms their code page 932 bytes.
 * Code page 932 text can also be cut without splitting a double-byte character.
 */
#include "platform/text/text.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // Throws when the system's iconv lacks either encoding.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("no iconv converter from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in; each input sequence that cannot be converted is skipped and
    // replaced by `replacement`, or makes the whole conversion fail when it is null.
    std::optional<std::string> Run(std::string_view in, const char* replacement) {
        // Resets the conversion state, so an earlier run that failed midway leaves nothing behind.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[256];
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1))
                continue;
            // E2BIG only means that the 256-byte buffer filled. What was converted is already
            // appended, so the loop goes on with the rest.
            if (errno == E2BIG)
                continue;
            if (!replacement)
                return std::nullopt;
            out += replacement;
            ++src; // EILSEQ or EINVAL: skip the offending byte
            --srcLeft;
        }
        return out;
    }

  private:
    iconv_t cd_;
};

} // namespace

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    // A null replacement makes any unconvertible character fail the whole text.
    static Converter converter("CP932", "UTF-8");
    return converter.Run(utf8, nullptr);
}

std::string Cp932ToUtf8(std::string_view cp932) {
    static Converter converter("UTF-8", "CP932");
    // Given a replacement, Run never returns nullopt, so the dereference always has a value.
    return *converter.Run(cp932, "\xEF\xBF\xBD");
}

std::string Cp932(std::string_view utf8) {
    auto converted = Utf8ToCp932(utf8);
    if (!converted)
        throw std::logic_error("text has no code page 932 form: " + std::string(utf8));
    return *converted;
}

std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8) {
    auto cp932 = Utf8ToCp932(utf8);
    // This costs a second conversion; any text whose bytes read back differently is refused.
    if (!cp932 || Cp932ToUtf8(*cp932) != utf8)
        return std::nullopt;
    return cp932;
}

namespace {

// The characters an input method types in their JIS form, with the code page
// 932 bytes that stand for them.
struct TJisForm {
    std::string_view utf8;
    std::string_view cp932;
};
constexpr TJisForm JisForms[] = {
    {"\u301C", "\x81\x60"}, {"\u2016", "\x81\x61"}, {"\u2212", "\x81\x7C"}, {"\u00A2", "\x81\x91"},
    {"\u00A3", "\x81\x92"}, {"\u00AC", "\x81\xCA"}, {"\u2014", "\x81\x5C"},
};

// The length of the UTF-8 sequence that a lead byte opens (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// The JIS forms are looked up first because Utf8ToCp932Exact would refuse them: their bytes read
// back as another code point.
std::optional<std::string> CharacterToCp932(std::string_view character) {
    for (const TJisForm& form : JisForms)
        if (form.utf8 == character)
            return std::string(form.cp932);
    return Utf8ToCp932Exact(character);
}

} // namespace

TTypedCp932 TypedToCp932(std::string_view utf8) {
    TTypedCp932 typed;
    for (size_t at = 0; at < utf8.size();) {
        // When a lead byte promises more bytes than remain, it takes only what is left, so the
        // walk never passes the end.
        const size_t length =
            std::min(Utf8Length(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        const std::string_view character = utf8.substr(at, length);
        const auto bytes = CharacterToCp932(character);
        // Only the first refused character is kept; later ones still become '?'.
        if (!bytes && typed.refused.empty())
            typed.refused = character;
        typed.cp932 += bytes ? *bytes : std::string("?");
        at += length;
    }
    return typed;
}

bool Cp932LeadByte(unsigned char byte) {
    // Bytes from 0x81 to 0x9F and from 0xE0 to 0xFC open two-byte characters; every other byte is
    // a character on its own.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string_view CutCp932(std::string_view cp932, size_t limit) {
    size_t length = 0;
    while (length < cp932.size()) {
        const size_t next =
            length + (Cp932LeadByte(static_cast<unsigned char>(cp932[length])) ? 2 : 1);
        // Stops before a character that would pass limit, and before a lead byte with no second
        // byte. "A" followed by a two-byte character, cut at limit 2, gives just "A" (next is 3).
        if (next > limit || next > cp932.size())
            break;
        length = next;
    }
    return cp932.substr(0, length);
}
