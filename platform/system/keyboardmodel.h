#pragma once
// The keyboard types of the information screen, told by the X keyboard model.
#include <string_view>

// The keyboard type of an X keyboard model and its first layout; 8 for an
// unknown model, 0 for none.
int KeyboardTypeOfModel(std::string_view model, std::string_view layout);
