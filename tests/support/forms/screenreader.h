#pragma once
// A screen reader listening while it lives: every text change the window
// would send one is kept, in the order sent.
#include <string>
#include <vector>

class TImage;

class TScreenReader {
  public:
    TScreenReader();
    ~TScreenReader();
    TScreenReader(const TScreenReader&) = delete;
    TScreenReader& operator=(const TScreenReader&) = delete;

    // The texts `image` was told to read since the last call (UTF-8), and forgets them.
    std::vector<std::string> TakeTexts(const TImage& image);
};
