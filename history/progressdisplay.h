#pragma once
// The progress window as the game keeps it: which player it shows, reading
// his runs when it opens and again when runs are written or a player deleted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;
class THistory;
class TProgressWindow;
class TRunStore;
struct TProgressView;

class TProgressDisplay {
  public:
    // keyboardLayout names the keyboard's layout ("us", "de", ...) each time
    // the window is filled.
    TProgressDisplay(TForm& owner, THistory& history, std::function<std::string()> keyboardLayout);
    ~TProgressDisplay();

    // Opens the window on the player's runs, or raises it.
    void Show(const std::string& player);
    // An open window reads again what it shows; deleted names a player just
    // deleted, to give way to another.
    void Refresh(const std::string& deleted = {});
    // A run chosen to replay.
    std::function<void(int64_t id)> OnReplay;

    TProgressWindow* Window() const { return window_.get(); }

  private:
    TProgressView Read(TRunStore& store, const std::string& player);
    void ExportShownRuns();

    TForm& owner_;
    THistory& history_;
    std::function<std::string()> keyboardLayout_;
    std::unique_ptr<TProgressWindow> window_;
    // The choice of players as it was shown, and the player shown.
    std::vector<std::string> players_;
    std::string player_;
};
