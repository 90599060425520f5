/*
 * Builds the text lines of the system information screen from the platform's version, keyboard and
 * memory records. Fixed texts go through Tr, and numbers are formatted without regard to the
 * locale.
 */
#include "sysinfo/lines.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/language/translate.h"

namespace {

// "%u"
std::string Unsigned(uint32_t value) {
    return std::to_string(value);
}

// The C library's "%f" would follow the user's locale (Qt sets it) and might
// print a decimal comma.
std::string Fixed6(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    // to_chars writes no terminating zero, so the string is cut at result.ptr.
    return std::string(buffer, result.ptr);
}

} // namespace

std::string PlatformName(uint32_t platformId) {
    // Only ids 0 to 2 have names; any other id gives the translated text for an unknown system.
    switch (platformId) {
    case 0:
        return "Windows3.1";
    case 1:
        return "Windows95";
    case 2:
        return "WindowsNT";
    default:
        return Tr("sysinfo", "不明なOS");
    }
}

std::string KeyboardText(int keyboardType) {
    // 0 is the failure case, 1 to 7 are known types, and any other value gives the translated text
    // for an unknown keyboard.
    switch (keyboardType) {
    case 0:
        return Tr("sysinfo", "キーボード情報の取得に失敗");
    case 1:
        return Tr("sysinfo", "IBM PC/XT互換 83キーボード");
    case 2:
        return Tr("sysinfo", "Olivetti ICO 102キーボード");
    case 3:
        return Tr("sysinfo", "IBM AT互換 84キーボード");
    case 4:
        return Tr("sysinfo", "IBM拡張 101,102キーボード");
    case 5:
        return Tr("sysinfo", "Nokia 1050互換キーボード");
    case 6:
        return Tr("sysinfo", "Nokia 9140互換キーボード");
    case 7:
        return Tr("sysinfo", "日本語キーボード");
    default:
        return Tr("sysinfo", "未知のキーボード");
    }
}

std::string VersionLine(const TOSVersionInfo& version) {
    // The text ends at its NUL or at the end of the field, whichever comes first.
    const std::string_view servicePack(version.ServicePack,
                                       strnlen(version.ServicePack, sizeof version.ServicePack));
    // No space goes between the minor version and the service-pack text. Example: platform 2,
    // version 4.0, an empty service pack and build 1381 give "WindowsNT 4.0(Build 1381)".
    return PlatformName(version.PlatformId) + " " + Unsigned(version.MajorVersion) + "." +
           Unsigned(version.MinorVersion) + std::string(servicePack) + "(Build " +
           Unsigned(version.BuildNumber) + ")";
}

std::string VersionFailedLine() {
    return Tr("sysinfo", "OS情報の取得に失敗");
}

std::string Megabytes(uint64_t bytes) {
    // Divides by 2^20. Example: 3145728 bytes give "3.000000".
    return Fixed6(static_cast<double>(bytes) / 1048576.0);
}

std::string MemoryLoadLine(uint32_t memoryLoad) {
    return Tr("sysinfo", "メモリ使用率：") + Unsigned(memoryLoad) + "%";
}

std::string PhysicalMemoryLine(const TMemoryStatus& status) {
    // The available amount comes first, then the total.
    return Tr("sysinfo", "物理メモリ (残り / 総量)：") + Megabytes(status.AvailPhys) + " / " +
           Megabytes(status.TotalPhys) + " MB";
}

std::string PageFileLine(const TMemoryStatus& status) {
    return Tr("sysinfo", "仮想メモリ (残り / 総量)：") + Megabytes(status.AvailPageFile) + " / " +
           Megabytes(status.TotalPageFile) + " MB";
}
