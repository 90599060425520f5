// The benchmarks run with the game's own toolkit start-up, offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/window.h"
#include "platform/forms/application.h"

int main(int argc, char** argv) {
    // The last argument 0 keeps any QT_QPA_PLATFORM already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Qt sees only a program name, so the benchmark flags never reach it.
    int qtArgc = 1;
    char name[] = "benchmarks";
    char* qtArgv[] = {name, nullptr};
    Application->Initialize(qtArgc, qtArgv);
    benchmark::RunSpecifiedBenchmarks();
    CloseBenchWindow();
    benchmark::Shutdown();
    return 0;
}
