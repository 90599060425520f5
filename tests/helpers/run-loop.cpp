// A copy of the program's history writes, in a process of its own.
//   run-loop FILE PLAYER COUNT: appends runs 1 to COUNT of PLAYER and exits.
//   run-loop FILE PLAYER forever: appends runs 1, 2, ... until it is killed,
//     and writes one byte to standard output after each committed run.
// Run n ended at moment n, so a reader can tell which runs arrived.
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "history/runstore.h"
#include "support/history/samplerun.h"

namespace {

TRun NumberedRun(const std::string& player, int32_t n) {
    TRun run = SampleRun(player, n, [n](int32_t i) { return i * 200 + n % 97; });
    run.Mistypes = n % 3;
    for (int32_t m = 0; m < run.Mistypes; ++m)
        run.Mistakes.push_back({66 + m, 80 + m, 150 + m});
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const std::string count = argv[3];
    const bool forever = count == "forever";
    const long last = forever ? 0 : std::strtol(argv[3], nullptr, 10);
    try {
        TRunStore store(argv[1], 60000);
        for (int32_t n = 1; forever || n <= last; ++n) {
            store.Append(NumberedRun(argv[2], n));
            if (forever && write(STDOUT_FILENO, "r", 1) != 1)
                return 1;
        }
    } catch (const EStoreError&) {
        return 1;
    }
    return 0;
}
