/*
 * Fills the version record from uname's kernel release and from the os-release file, read from
 * /etc and then from /usr/lib. The release gives the major, minor and build numbers. NAME and
 * VERSION_ID become the service pack text: code page 932 with '?' for characters that have no
 * form, cut to fit the 128-byte field, and framed by spaces.
 */
#include "platform/system/osversion.h"

#include <sys/utsname.h>

#include <array>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/system/sysfiles.h"
#include "platform/text/text.h"

namespace {

bool ParseNumber(std::string_view text, uint32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits that fit: "" and "12a" both fail.
    return error == std::errc() && end == text.data() + text.size();
}

// Characters without a code page 932 form become '?', as in the edit box.
std::string ToCp932Lenient(std::string_view utf8) {
    std::string cp932;
    size_t start = 0;
    // Walks one UTF-8 character at a time, a lead byte plus its 10xxxxxx continuation bytes. Each
    // unconvertible character thus becomes a single '?' and does not fail the whole text.
    while (start < utf8.size()) {
        size_t end = start + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
        cp932 += Utf8ToCp932(utf8.substr(start, end - start)).value_or("?");
        start = end;
    }
    return cp932;
}

} // namespace

bool ReadOsVersion(TOSVersionInfo& info) {
    // The caller must set Size first; any other value refuses the query.
    if (info.Size != sizeof(TOSVersionInfo))
        return false;
    utsname system{};
    if (uname(&system) != 0)
        return false;
    uint32_t major = 0, minor = 0, build = 0;
    if (!ParseKernelRelease(system.release, major, minor, build))
        return false;
    info.MajorVersion = major;
    info.MinorVersion = minor;
    info.BuildNumber = build;
    info.PlatformId = PLATFORM_LINUX;
    std::optional<std::string> osRelease = ReadText("/etc/os-release");
    if (!osRelease)
        osRelease = ReadText("/usr/lib/os-release");
    // With no readable os-release the text is empty, and ServicePack holds only its zero.
    const std::string servicePack = ServicePackText(osRelease ? DistributionName(*osRelease) : "");
    // Copies the zero as well; ServicePackText gives at most 127 bytes, so the copy fits the
    // 128-byte field.
    std::memcpy(info.ServicePack, servicePack.c_str(), servicePack.size() + 1);
    return true;
}

bool ParseKernelRelease(std::string_view release, uint32_t& major, uint32_t& minor,
                        uint32_t& build) {
    // The numbers end where the release's first non-digit, non-dot character begins.
    const size_t end = release.find_first_not_of("0123456789.");
    std::string_view numbers = release.substr(0, end);
    std::array<std::string_view, 3> parts;
    size_t count = 0;
    while (count < parts.size()) {
        const size_t dot = numbers.find('.');
        parts[count++] = numbers.substr(0, dot);
        if (dot == std::string_view::npos)
            break;
        numbers.remove_prefix(dot + 1);
    }
    // A release with a single number, such as "6", fails.
    if (count < 2 || !ParseNumber(parts[0], major) || !ParseNumber(parts[1], minor))
        return false;
    build = 0;
    // A trailing dot, as in "6.1.", leaves an empty third part, which reads as build 0.
    return count < 3 || parts[2].empty() || ParseNumber(parts[2], build);
}

std::string DistributionName(std::string_view osRelease) {
    // A missing NAME means "Linux", as os-release files define it.
    std::string name = AssignedValue(osRelease, "NAME").value_or("Linux");
    const std::string version = AssignedValue(osRelease, "VERSION_ID").value_or("");
    if (!version.empty())
        name += " " + version;
    return name;
}

std::string ServicePackText(std::string_view distributionUtf8) {
    if (distributionUtf8.empty())
        return {};
    // 125 bytes leaves room for the two framing spaces within 127.
    const std::string name(CutCp932(ToCp932Lenient(distributionUtf8), 125));
    return " " + name + " ";
}
