#pragma once
// Modal message boxes. Tests replace them with a recorder.
#include <functional>
#include <string>

enum class TBoxIcon { None, Error };

// Shows a modal box with an OK button and returns when it is closed.
// Texts are code page 932.
void ShowMessageBox(const std::string& text, const std::string& caption, TBoxIcon icon);

using TMessageBoxHook =
    std::function<void(const std::string& text, const std::string& caption, TBoxIcon icon)>;
// Replaces the boxes (tests); an empty hook restores the real ones.
void SetMessageBoxHook(TMessageBoxHook hook);

enum class TBoxAnswer { Yes, No };

// Shows a modal question with Yes and No buttons and returns the one chosen;
// Enter chooses defaultAnswer, Esc and the close box No.
TBoxAnswer ShowQuestionBox(const std::string& text, const std::string& caption,
                           TBoxAnswer defaultAnswer);

using TQuestionBoxHook = std::function<TBoxAnswer(
    const std::string& text, const std::string& caption, TBoxAnswer defaultAnswer)>;
// Replaces the questions (tests); an empty hook restores the real ones.
void SetQuestionBoxHook(TQuestionBoxHook hook);
