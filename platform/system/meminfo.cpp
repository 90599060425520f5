/*
 * Fills a memory status from /proc/meminfo, and falls back to the kernel's sysinfo counts when
 * that file cannot be read or has no MemTotal. Both paths get the load percent the same way, from
 * total and available physical memory. Both count the page file as physical memory plus swap.
 */
#include "platform/system/meminfo.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "platform/system/sysfiles.h"

namespace {

// Percent in use, rounded down: total 8000 and available 2000 give 6000 * 100 / 8000 = 75. A zero
// total, or available at or above total, gives 0 instead of dividing by zero or wrapping the
// subtraction.
uint32_t LoadPercent(uint64_t total, uint64_t available) {
    if (total == 0 || available >= total)
        return 0;
    return static_cast<uint32_t>((total - available) * 100 / total);
}

// For a system without /proc: the kernel's own counts, with less precise
// available memory (free and buffers, not reclaimable caches).
void FromSysinfo(TMemoryStatus& status) {
    struct sysinfo counts {};
    // On failure the status keeps the zeros the caller set.
    if (sysinfo(&counts) != 0)
        return;
    // mem_unit scales every count; a zero unit is read as 1.
    const uint64_t unit = counts.mem_unit ? counts.mem_unit : 1;
    status.TotalPhys = uint64_t{counts.totalram} * unit;
    status.AvailPhys = (uint64_t{counts.freeram} + uint64_t{counts.bufferram}) * unit;
    status.TotalPageFile = status.TotalPhys + uint64_t{counts.totalswap} * unit;
    status.AvailPageFile = status.AvailPhys + uint64_t{counts.freeswap} * unit;
    status.MemoryLoad = LoadPercent(status.TotalPhys, status.AvailPhys);
}

} // namespace

void ReadMemoryStatus(TMemoryStatus& status) {
    status = {};
    const std::optional<std::string> meminfo = ReadText("/proc/meminfo");
    if (meminfo && ParseMemInfo(*meminfo, status))
        return;
    status = {};
    FromSysinfo(status);
}

bool ParseMemInfo(std::string_view meminfo, TMemoryStatus& status) {
    std::optional<uint64_t> memTotal, memAvailable, memFree, buffers, cached, swapTotal, swapFree;
    ForEachLine(meminfo, [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        const std::string_view key = line.substr(0, colon);
        std::string_view rest = line.substr(colon + 1);
        // Skips the spaces after the colon; min keeps npos (a rest of only spaces) from being
        // passed to remove_prefix.
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        uint64_t kilobytes = 0;
        const auto [end, error] =
            std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes);
        // A value that is not a number, or that does not fit uint64_t, leaves the line ignored.
        if (error != std::errc() || end == rest.data())
            return;
        // Values are in kB: "MemTotal: 16384 kB" parses up to the space and gives 16777216 bytes.
        const uint64_t bytes = kilobytes * 1024;
        if (key == "MemTotal")
            memTotal = bytes;
        else if (key == "MemAvailable")
            memAvailable = bytes;
        else if (key == "MemFree")
            memFree = bytes;
        else if (key == "Buffers")
            buffers = bytes;
        else if (key == "Cached")
            cached = bytes;
        else if (key == "SwapTotal")
            swapTotal = bytes;
        else if (key == "SwapFree")
            swapFree = bytes;
    });
    // Without MemTotal nothing is written, and ReadMemoryStatus falls back to sysinfo.
    if (!memTotal)
        return false;
    status.TotalPhys = *memTotal;
    // Kernels before 3.14 have no MemAvailable; free memory and caches come near it.
    status.AvailPhys =
        std::min(*memTotal, memAvailable.value_or(memFree.value_or(0) + buffers.value_or(0) +
                                                  cached.value_or(0)));
    status.TotalPageFile = status.TotalPhys + swapTotal.value_or(0);
    // Free swap is capped at total swap, so AvailPageFile never exceeds TotalPageFile.
    status.AvailPageFile = status.AvailPhys + std::min(swapFree.value_or(0), swapTotal.value_or(0));
    status.MemoryLoad = LoadPercent(status.TotalPhys, status.AvailPhys);
    return true;
}
