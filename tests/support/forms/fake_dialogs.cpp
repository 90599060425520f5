#include "support/forms/fake_dialogs.h"

std::string ShownBox::Utf8Text() const {
    return text;
}
std::string ShownBox::Utf8Caption() const {
    return caption;
}
