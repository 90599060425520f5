#pragma once
// The help viewer: a non-modal window showing one topic of an HTML help file.
#include <functional>
#include <string>

class QWidget;

// Opens file at topic `context` in a window of `owner`, titled with the page's
// title; the one window is reused and raised. A missing file is reported in a
// message box by the viewer itself.
void ShowHelp(const std::string& file, int context, QWidget* owner);

// The help window while it is open, else null (tests).
QWidget* HelpWindow();

using THelpHook = std::function<void(const std::string& file, int context)>;
void SetHelpHook(THelpHook hook); // tests; empty restores the real viewer
