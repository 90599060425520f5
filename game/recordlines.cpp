#include "game/recordlines.h"

#include <cstdio>

#include "platform/language/translate.h"

int32_t SlideInX(int32_t restX, int32_t enterStep, int32_t n) {
    const int32_t moves = n - enterStep;
    if (moves >= 6)
        return restX;
    return restX + 400 - 75 * moves;
}

std::string RankingLine(int32_t place, const std::string& name, const std::string& seconds,
                        int32_t misses) {
    // The Japanese line pads every name to 32 columns and runs past the right
    // edge, as it always has; the English one is ours: a narrower name column
    // (longer names push the rest right) leaves the mistypes room on screen.
    const bool english = CurrentLanguage() == TLanguage::English;
    char head[64];
    std::snprintf(head, sizeof head, english ? "%2d %23s %7s" : "%2d %32s  %6s ",
                  static_cast<int>(place), name.c_str(), seconds.c_str());
    return head + Tr("game", "秒 誤打 %n", nullptr, misses);
}
