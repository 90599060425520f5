/*
 * Converts code page 932 bytes to and from QString, going through UTF-8 with the converters of
 * text.h.
 */
#include "platform/text/qtext.h"

#include "platform/text/text.h"

QString FromCp932(const std::string& cp932) {
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

std::optional<std::string> ToCp932(const QString& text) {
    return Utf8ToCp932(text.toStdString());
}
