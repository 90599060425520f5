#pragma once
// A wait of the GUI thread that the event loop cannot answer meanwhile.

// The windows show a busy cursor for the object's life.
class TBusyCursor {
  public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

  private:
    bool shown_ = false;
};

// True once such a wait must give up because the program is ending: a
// termination signal was caught, or the display went away (the user logged
// out). Back in the event loop the program then ends as it would have.
bool WaitAbandoned();
