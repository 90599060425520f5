#pragma once
// Modal message boxes. Tests replace them with a recorder.
#include <functional>
#include <optional>
#include <string>

enum class TBoxIcon { None, Error };

// Shows a modal box with an OK button and returns when it is closed.
// Texts are code page 932.
void ShowMessageBox(const std::string& text, const std::string& caption, TBoxIcon icon);
// The same with the text in UTF-8: for a text that names a character code
// page 932 has no form for.
void ShowMessageBoxUtf8(const std::string& utf8Text, const std::string& caption, TBoxIcon icon);

// Receives the texts in UTF-8.
using TMessageBoxHook =
    std::function<void(const std::string& text, const std::string& caption, TBoxIcon icon)>;
// Replaces the boxes (tests); an empty hook restores the real ones.
void SetMessageBoxHook(TMessageBoxHook hook);

enum class TBoxAnswer { Yes, No };

// Shows a modal box with the buttons はい and いいえ and no icon; Enter takes
// defaultAnswer, Esc and the close box いいえ.
TBoxAnswer AskYesNo(const std::string& text, const std::string& caption, TBoxAnswer defaultAnswer);

using TQuestionBoxHook = std::function<TBoxAnswer(
    const std::string& text, const std::string& caption, TBoxAnswer defaultAnswer)>;
// Replaces the questions (tests); an empty hook restores the real ones.
void SetQuestionBoxHook(TQuestionBoxHook hook);

// Asks where to save a file, suggesting `suggested`; nothing when cancelled.
// The caption is code page 932, the names are the file system's.
std::optional<std::string> AskSaveFileName(const std::string& caption,
                                           const std::string& suggested);

using TSaveFileHook = std::function<std::optional<std::string>(const std::string& caption,
                                                               const std::string& suggested)>;
// Replaces the file dialog (tests); an empty hook restores the real one.
void SetSaveFileHook(TSaveFileHook hook);
