#pragma once
// The memory status query on Linux: /proc/meminfo, or the kernel's sysinfo
// counts where there is no /proc.
#include <string_view>

#include "platform/system/sysquery.h"

void ReadMemoryStatus(TMemoryStatus& status);

// Fills status from /proc/meminfo text; false when MemTotal is missing.
bool ParseMemInfo(std::string_view meminfo, TMemoryStatus& status);
