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
