#include "players/namecheck.h"

#include <algorithm>

#include "platform/language/translate.h"
#include "platform/text/text.h"

TNameFault CheckPlayerName(const std::string& cp932, const std::string& refused) {
    if (!refused.empty())
        return TNameFault::NoCp932Form;
    // A zero byte would cut the stored name short; other control bytes have no glyph.
    // Trail bytes of double-byte characters are never below 0x40, so a byte test is exact.
    const bool control = std::any_of(cp932.begin(), cp932.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control)
        return TNameFault::ControlCharacter;
    if (cp932.size() > MaxNameBytes)
        return TNameFault::TooLong;
    return TNameFault::None;
}

std::string NameFaultMessage(TNameFault fault, const std::string& refused) {
    switch (fault) {
    case TNameFault::TooLong:
        return Cp932ToUtf8(
            Tr("players", "名前が長すぎます。半角31文字(全角15文字)までにしてください"));
    case TNameFault::ControlCharacter:
        return Cp932ToUtf8(Tr("players", "名前に使えない文字が含まれています"));
    case TNameFault::NoCp932Form: {
        // The refused character has no code page 932 form: the message is UTF-8.
        std::string text = Cp932ToUtf8(Tr("players", "「%1」は名前に使えません"));
        return text.replace(text.find("%1"), 2, refused);
    }
    case TNameFault::None:
        break;
    }
    return {};
}
