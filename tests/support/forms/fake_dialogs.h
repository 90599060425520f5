#pragma once
// Message boxes and help requests, recorded instead of shown.
#include <string>

#include "platform/forms/dialogs.h"

struct ShownBox {
    std::string text;    // UTF-8
    std::string caption; // UTF-8
    TBoxIcon icon;
    bool question;            // はい / いいえ rather than OK
    TBoxAnswer defaultAnswer; // of a question
    std::string Utf8Text() const;
    std::string Utf8Caption() const;
};

struct HelpRequest {
    std::string file;
    int context;
};
