#pragma once
// The progress window: a non-modal window of the game that draws a player's
// runs with Qt Charts. It only shows what the game hands it; choosing a
// player or a run to replay goes back to the game through its events.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;
class TProgressWidget;

// Everything the window shows; texts are code page 932, times in seconds,
// a negative time where there is none.
struct TProgressView {
    std::vector<std::string> Players;
    int CurrentPlayer = -1;
    std::string Summary; // the time line in words

    struct Point {
        int64_t At; // ms since 1970 UTC
        double Run, Best, Average;
        int32_t Mistypes;
    };
    std::vector<Point> Points;

    std::array<std::string, 25> IntervalNames;
    std::array<double, 25> Recent{};
    std::array<double, 25> All{};
    std::string Slowest;

    std::array<double, 26> Reach{};        // A to Z
    std::vector<std::string> KeyboardRows; // the letters of each row, top first
    std::vector<int> KeyboardIndents;      // each row's indent in quarter keys

    struct Confusion {
        std::string Name; // "E → R"
        int64_t Count;
    };
    std::vector<Confusion> Confusions;

    struct Row {
        int64_t Id;
        int64_t At; // ms since 1970 UTC
        int32_t RunMs;
        int32_t Mistypes;
    };
    // The runs newest first: how many, and the count rows from the first-th
    // on, asked for only as the table shows them.
    int64_t RunCount = 0;
    std::function<std::vector<Row>(int64_t first, int64_t count)> Runs;
    // The four cells of a row (date and time, run time, mistypes, speed).
    std::function<std::array<std::string, 4>(const Row&)> Cells;
};

class TProgressWindow {
  public:
    // Transient for the owner's window.
    explicit TProgressWindow(TForm& owner);
    ~TProgressWindow();

    // Fills the window and shows it, or raises it when it is open already.
    void Show(const TProgressView& view);
    // Fills the open window again where it stands: it takes no focus, and the
    // chosen run stays chosen with the runs in view, new runs coming on top.
    void Refresh(const TProgressView& view);
    bool Visible() const;
    void Close();

    // Through the application's guard, like every other event. The player
    // chosen goes by name (code page 932): the choice is filled anew as runs
    // come and go, and an index into it would name another player.
    std::function<void(const std::string& player)> OnPlayerChosen;
    std::function<void(int64_t run)> OnReplay;
    std::function<void()> OnExport;

    // What the tests look at: the accessible texts of each tab, the runs'
    // table, and choosing a run and replaying it.
    std::string AccessibleText(int tab) const; // UTF-8
    int RowCount() const;
    std::vector<std::string> Players() const; // UTF-8, as the choice offers them
    int ChosenRow() const;                    // -1 when none is
    void ChooseRow(int row);
    int TopRow() const;                          // the first row in view
    std::string Cell(int row, int column) const; // UTF-8
    void ReplayRow(int row);
    void Export();
    // Draws the window as the screen would show it now, at once.
    void DrawNow();

  private:
    std::unique_ptr<TProgressWidget> widget_;
};
