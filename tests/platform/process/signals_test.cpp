#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

#include "platform/process/signals.h"

namespace {

// In a child process, since a signal once caught stays caught: the signal
// comes while the event loop is held up, as by a read that never returns.
[[noreturn]] void SignalledWhileStuck(int signal) {
    CatchTerminationSignals([](int) {});
    kill(getpid(), signal);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_until(until);
    _exit(0);
}

TEST(SignalsTest, ATerminationSignalEndsTheProcessEvenWhenTheEventLoopIsHeldUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_EXIT(SignalledWhileStuck(signal), testing::KilledBySignal(signal), "")
            << strsignal(signal);
}

} // namespace
