#pragma once
// A top-level window built from a layout. The form previews every key-down
// before the focused control and hands it to OnKeyDown as a virtual-key code.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/layout.h"
#include "platform/sound/sound.h"

class QMainWindow;
class TFormWindow;

class TForm : public TObject {
  public:
    // Builds the window and every control of the layout.
    explicit TForm(TLayout layout);
    ~TForm() override;

    std::string Caption() const;
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    bool Visible() const;
    void Show();
    void Close();

    // The controls of the layout, by name; each lives as long as the form.
    TPanel* Panel(const char* name);
    TLabel* Label(const char* name);
    TButton* Button(const char* name);
    TListBox* ListBox(const char* name);
    TEdit* Edit(const char* name);
    TImage* Image(const char* name);
    TMenuItem* MenuItem(const char* name);
    TTimer* Timer(const char* name);
    TMediaPlayer* MediaPlayer(const char* name);
    TObject* Component(const char* name); // the main menu, or any control above

    // Delivers a key-down as the key preview does: to OnKeyDown, then the control.
    // `time` is the event's own stamp from the window system, 0 if it has none.
    void KeyDown(uint16_t key, TShiftState shift = 0, uint32_t time = 0);
    TKeyEvent OnKeyDown;
    // The tick count at which the key OnKeyDown handles was pressed: the
    // event's stamp when it is usable, else the time it is handled.
    uint32_t KeyTime() const;
    std::function<void()> OnClosed; // for the application: the main window ends the loop

    QMainWindow* Window() const;

  private:
    TObject* Known(const char* name) const;
    template <class T> T* Keep(const char* name, std::unique_ptr<T> component);
    template <class T, class W> T* Own(const char* name);
    void FitToClientArea();

    std::unique_ptr<TFormWindow> window_;
    std::vector<std::pair<std::string, std::unique_ptr<TObject>>> components_;
    std::unique_ptr<QObject> keyPreview_;
    std::optional<uint32_t> keyTime_;
};
