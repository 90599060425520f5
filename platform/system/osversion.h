#pragma once
// The version query on Linux: the kernel release from uname and the
// distribution from os-release.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/sysquery.h"

// Fills info from this system; false when the kernel release cannot be read.
bool ReadOsVersion(TOSVersionInfo& info);

// "6.18.44-fc-v1607": major 6, minor 18, build 44 (0 when there is no third number).
bool ParseKernelRelease(std::string_view release, uint32_t& major, uint32_t& minor,
                        uint32_t& build);
// The distribution's NAME and VERSION_ID from os-release text, in UTF-8.
std::string DistributionName(std::string_view osRelease);
// The distribution name as it follows the minor version: code page 932,
// framed by spaces, at most 127 bytes; empty for an empty name.
std::string ServicePackText(std::string_view distributionUtf8);
