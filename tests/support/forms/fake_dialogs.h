#pragma once
// Message boxes and help requests, recorded instead of shown.
#include <string>

#include "platform/forms/dialogs.h"

struct ShownBox {
    std::string text;    // code page 932
    std::string caption; // code page 932
    TBoxIcon icon;
    std::string Utf8Text() const;
    std::string Utf8Caption() const;
};

// A question recorded with its default; the test's answers come from a list.
struct AskedQuestion {
    std::string text;    // code page 932
    std::string caption; // code page 932
    TBoxAnswer defaultAnswer;
    std::string Utf8Text() const;
};

struct HelpRequest {
    std::string file;
    int context;
};
