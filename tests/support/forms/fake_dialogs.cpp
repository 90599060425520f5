/*
 * Converts the recorded code page 932 texts and captions to UTF-8 for assertions.
 */
#include "support/forms/fake_dialogs.h"

#include "platform/text/text.h"

std::string ShownBox::Utf8Text() const {
    return Cp932ToUtf8(text);
}
std::string AskedQuestion::Utf8Text() const {
    return Cp932ToUtf8(text);
}
std::string ShownBox::Utf8Caption() const {
    return Cp932ToUtf8(caption);
}
