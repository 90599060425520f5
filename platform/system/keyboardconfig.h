#pragma once
// Where the keyboard's model and layout are read: the X server's keyboard
// property, else (on Wayland, where there is none) the system's keyboard
// configuration as systemd-localed keeps it, else /etc/default/keyboard.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

struct TKeyboardNames {
    std::string model;  // empty when unknown
    std::string layout; // the first layout only
};

TKeyboardNames ReadKeyboardNames();

// The first source that names a model, or nothing.
TKeyboardNames FirstNamedKeyboard(std::initializer_list<std::function<TKeyboardNames()>> sources);

// Splits the _XKB_RULES_NAMES property (rules, model, layout, ... each ended by NUL).
void ParseRulesNames(std::string_view property, std::string& model, std::string& layout);
// XKBMODEL and XKBLAYOUT of /etc/default/keyboard text.
TKeyboardNames ParseKeyboardDefaults(std::string_view text);
// The file's names; nothing when it cannot be read.
TKeyboardNames ReadKeyboardDefaults(const char* path);
