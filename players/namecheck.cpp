#include "players/namecheck.h"

#include <algorithm>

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
        return "名前が長すぎます。半角31文字(全角15文字)までにしてください";
    case TNameFault::ControlCharacter:
        return "名前に使えない文字が含まれています";
    case TNameFault::NoCp932Form:
        return "「" + refused + "」は名前に使えません";
    case TNameFault::None:
        break;
    }
    return {};
}
