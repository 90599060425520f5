// Each input becomes userdata.dat, and the window reads it as it does at
// start-up: any bytes may be refused with an error, none may crash the reader.
#include <QApplication>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "mainwin/mainwin.h"
#include "platform/process/exception.h"
#include "support/fakes.h"

// The window's own operations, as the unit tests reach them.
class TMainWindowPeer {
  public:
    static void ReadPlayerFile(TMainWindow& w) { w.ReadPlayerFile(); }
};

namespace {

TMainWindow* window = nullptr;

void Start() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "datafile-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication qt(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    static Fakes fakes;
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-fuzz-XXXXXX").string();
    std::filesystem::current_path(mkdtemp(pattern.data()));
    window = new TMainWindow(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out("userdata.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    window->PlayerList->ClearItems();
    try {
        TMainWindowPeer::ReadPlayerFile(*window);
    } catch (const Exception&) {
        // A refused file is an answer too.
    }
    return 0;
}
