#include "sysinfo/sysinfo.h"

#include "platform/system/sysquery.h"
#include "sysinfo/lines.h"

namespace {

// The screen's centre line, the title's top, and the lines below it.
constexpr int CentreX = 200;
constexpr int TitleTop = 50;
constexpr int FirstLineBelowTitle = 58;
constexpr int LineStep = 24;

// Centres the line on CentreX, at y = titleHeight + offset.
void DrawInfoLine(TCanvas& canvas, int titleHeight, int offset, const std::string& line) {
    const int tw = canvas.TextWidth(line);
    canvas.TextOut(CentreX - tw / 2, titleHeight + offset, line);
}

} // namespace

std::vector<std::string> DrawSystemInfo(TCanvas& canvas, TImage& title) {
    const TRect area = title.ClientRect();
    const int w = area.Width();
    const int h = area.Height();
    canvas.CopyRect(Rect(CentreX - w / 2, TitleTop, CentreX + w / 2, TitleTop + h), title.Canvas(),
                    area);

    TOSVersionInfo version;
    version.Size = sizeof(TOSVersionInfo);
    std::string versionLine;
    if (GetVersionEx(version)) {
        canvas.Font.Height = 16;
        versionLine = VersionLine(version);
    } else {
        // The five lines are laid out 24 pixels apart for this height, failure or not.
        canvas.Font.Height = 16;
        versionLine = VersionFailedLine();
    }
    TMemoryStatus memory;
    std::vector<std::string> lines = {versionLine, KeyboardText(GetKeyboardType(0))};
    GlobalMemoryStatus(memory);
    lines.insert(lines.end(), {MemoryLoadLine(memory.MemoryLoad), PhysicalMemoryLine(memory),
                               PageFileLine(memory)});
    for (size_t i = 0; i < lines.size(); ++i)
        DrawInfoLine(canvas, h, FirstLineBelowTitle + LineStep * static_cast<int>(i), lines[i]);
    return lines;
}
