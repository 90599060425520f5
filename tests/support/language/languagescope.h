#pragma once
// The texts in one language for the life of the object, then Japanese again.
#include "platform/language/translate.h"

class TLanguageScope {
  public:
    explicit TLanguageScope(TLanguage language) { SetLanguage(language); }
    ~TLanguageScope() { SetLanguage(TLanguage::Japanese); }
    TLanguageScope(const TLanguageScope&) = delete;
    TLanguageScope& operator=(const TLanguageScope&) = delete;
};
