#pragma once
// What a text drawn at one place did to the pixels under it. The screens draw
// the same texts at the same places over the same pictures frame after frame;
// when the pixels under a text are those it was drawn over before, drawing it
// again gives the pixels it gave then, and they are copied instead.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/graphics/canvas.h"

class TTextStamps {
  public:
    // Sets the key of a text with its font, colours and place for the calls below.
    void Select(const TFont& font, const TBrush& brush, int x, int y, const std::string& cp932);
    // Whether the pixels under the selected text are those of its stamp.
    bool Matches(const QImage& image) const;
    // Puts the pixels of the matching stamp on image; gives their area.
    TRect Apply(QImage& image) const;
    // Whether the selected text is worth a stamp: drawn at this place before.
    // Texts drawn once, such as a running clock's, never cost a stamp.
    bool Wanted();
    // The pixels of area, taken around the drawing of the selected text.
    void TakeBefore(const QImage& image, const TRect& area);
    void TakeAfter(const QImage& image);

  private:
    struct TStamp {
        TRect area;
        std::vector<uint32_t> before;
        std::vector<uint32_t> after;
    };
    mutable const TStamp* matched_ = nullptr;
    std::string key_;
    TStamp taking_;
    size_t keptPixels_ = 0; // under each of before and after, in all stamps
    std::unordered_map<std::string, TStamp> stamps_;
    std::unordered_set<std::string> seen_;
};
