#include "platform/language/translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_map>

#include "platform/text/qtext.h"
#include "platform/text/text.h"

namespace {

struct TCatalogue {
    TLanguage language = TLanguage::Japanese;
    std::unique_ptr<QTranslator> translator;
    // The toolkit's own texts (a file dialog's buttons) in the same language.
    std::unique_ptr<QTranslator> toolkit;
    // Texts are looked up on every frame that draws them: each is converted once.
    std::unordered_map<std::string, std::string> converted;
};

TCatalogue& Catalogue() {
    static TCatalogue catalogue;
    return catalogue;
}

const char* Suffix(TLanguage language) {
    switch (language) {
    case TLanguage::English:
        return "en";
    case TLanguage::Japanese:
        break;
    }
    return nullptr;
}

// The toolkit speaks English unless told otherwise: Japanese comes from the
// catalogue Debian installs beside it, when it is there.
std::unique_ptr<QTranslator> ToolkitCatalogue(TLanguage language) {
    if (language != TLanguage::Japanese)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

void SetLanguage(TLanguage language) {
    TCatalogue& catalogue = Catalogue();
    catalogue.translator.reset(); // its destructor takes it off the toolkit's list
    catalogue.toolkit = ToolkitCatalogue(language);
    catalogue.converted.clear();
    catalogue.language = TLanguage::Japanese;
    const char* suffix = Suffix(language);
    if (!suffix)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/translations/zorvik-vexo_%1.qm").arg(suffix)))
        return;
    QCoreApplication::installTranslator(translator.get());
    catalogue.translator = std::move(translator);
    catalogue.language = language;
}

TLanguage CurrentLanguage() {
    return Catalogue().language;
}

std::string Tr(const char* context, const char* source) {
    TCatalogue& catalogue = Catalogue();
    std::string key = std::string(context) + '\x04' + source;
    if (auto found = catalogue.converted.find(key); found != catalogue.converted.end())
        return found->second;
    std::optional<std::string> text;
    if (catalogue.translator) {
        const QString translated = catalogue.translator->translate(context, source);
        if (!translated.isEmpty())
            text = ToCp932(translated); // none when it has no code page 932 form: the source
    }
    return catalogue.converted.emplace(std::move(key), text ? *text : Cp932(source)).first->second;
}

std::string Tr(const char* context, const char* source, std::nullptr_t, int64_t count) {
    // Kept converted per count as well: the ranking's lines are drawn every frame.
    TCatalogue& catalogue = Catalogue();
    std::string key = std::string(context) + '\x04' + source + '\x04' + std::to_string(count);
    if (auto found = catalogue.converted.find(key); found != catalogue.converted.end())
        return found->second;
    std::optional<std::string> text;
    if (catalogue.translator) {
        // The toolkit picks the plural form but leaves "%n" to its caller.
        const int n = static_cast<int>(std::clamp<int64_t>(count, INT_MIN, INT_MAX));
        const QString translated = catalogue.translator->translate(context, source, nullptr, n);
        if (!translated.isEmpty())
            text = ToCp932(translated);
    }
    std::string result = text ? *text : Cp932(source);
    // '%' is never part of a double-byte character.
    if (const size_t at = result.find("%n"); at != std::string::npos)
        result.replace(at, 2, std::to_string(count));
    return catalogue.converted.emplace(std::move(key), std::move(result)).first->second;
}

std::string Arg(std::string text, const std::string& value) {
    // '%' and '1' are never the second byte of a double-byte character.
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string LocalizedFileName(const std::string& file) {
    const char* suffix = Suffix(CurrentLanguage());
    if (!suffix)
        return file;
    const size_t dot = file.rfind('.');
    const size_t slash = file.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return file + '.' + suffix;
    return file.substr(0, dot) + '.' + suffix + file.substr(dot);
}
