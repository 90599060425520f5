/*
 * Maps an X keyboard model name and its first layout to a keyboard type number. An exact entry in
 * the model table is tried first, then a prefix match against the PC families gives 4. A type 4
 * keyboard with the "jp" layout becomes 7.
 */
#include "platform/system/keyboardmodel.h"

namespace {

struct ModelType {
    std::string_view model;
    int type;
};

constexpr ModelType kExactModels[] = {
    {"pc83", 1},
    {"pc84", 3},
    {"pc86", 4},
    {"pc101", 4},
    {"pc102", 4},
    {"pc104", 4},
    {"pc104alt", 4},
    {"pc105", 4},
    {"abnt2", 4},
    {"sk1300", 4},
    {"sk2500", 4},
    {"sk6200", 4},
    {"sk7100", 4},
    {"jp106", 7},
    {"jp109", 7},
    {"pc98", 7},
    {"applealu_jis", 7},
    {"tm2030USB-106", 7},
    {"sun_type6_jp", 7},
    {"sun_type6_jp_usb", 7},
    {"sun_type7_jp_usb", 7},
};

// Families of PC keyboards: the extended 101/102-key layout with extra keys.
constexpr std::string_view kPcFamilies[] = {
    "a4",          "acer_",    "armada",   "asus_",     "btc",         "cherry",
    "chicony",     "compaq",   "dell",     "genius",    "hp",          "ibm_",
    "inspiron",    "latitude", "logi",     "microsoft", "precision_m", "presario",
    "rapidaccess", "samsung",  "thinkpad", "tm20",      "trust",
};

} // namespace

int KeyboardTypeOfModel(std::string_view model, std::string_view layout) {
    if (model.empty())
        return 0;
    // 8 stays when neither table knows the model.
    int type = 8;
    for (const ModelType& known : kExactModels)
        if (model == known.model)
            type = known.type;
    // Families are tried only when no exact entry matched; "thinkpad60" matches the "thinkpad"
    // prefix and gives 4.
    if (type == 8)
        for (std::string_view family : kPcFamilies)
            if (model.substr(0, family.size()) == family)
                type = 4;
    // A PC keyboard set up with the Japanese layout is a Japanese keyboard.
    if (type == 4 && layout == "jp")
        type = 7;
    return type;
}
