#include "platform/process/signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Handled[] = {SIGINT, SIGTERM, SIGHUP};
// Whatever the closing does, the process is gone this long after the signal.
constexpr auto Deadline = std::chrono::milliseconds(900);

int wakeFds[2] = {-1, -1};
// Wakes the watchdog, which needs no event loop: a GUI thread stuck in a
// read or a layout still ends by the deadline.
int deadlineFds[2] = {-1, -1};
std::atomic<int> caught{0};
std::atomic<bool> waiting{false};

void Restore(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void OnSignal(int signal) {
    const int saved = errno;
    int none = 0;
    if (caught.compare_exchange_strong(none, signal)) {
        waiting.store(true);
        const char byte = static_cast<char>(signal);
        (void)!write(wakeFds[1], &byte, 1);
        (void)!write(deadlineFds[1], &byte, 1);
    } else {
        // A second one ends the process at once, whatever it is doing.
        Restore(signal);
        raise(signal);
    }
    errno = saved;
}

void StartWatchdog() {
    std::thread([] {
        char byte = 0;
        while (read(deadlineFds[0], &byte, 1) < 0 && errno == EINTR) {
        }
        std::this_thread::sleep_for(Deadline);
        const int signal = caught.load();
        for (int s : Handled)
            Restore(s);
        raise(signal);
    }).detach();
}

} // namespace

void CatchTerminationSignals(std::function<void(int)> onSignal) {
    if (wakeFds[0] >= 0 || pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (pipe2(deadlineFds, O_CLOEXEC) != 0)
        return;
    StartWatchdog();
    auto* notifier =
        new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, onSignal] {
        char byte = 0;
        (void)!read(wakeFds[0], &byte, 1);
        notifier->setEnabled(false);
        waiting.store(false);
        onSignal(caught.load());
    });
    for (int s : Handled) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(s, &action, nullptr);
    }
}

int CaughtSignal() {
    return caught.load();
}

bool SignalWaiting() {
    return waiting.load();
}

void EndByCaughtSignal() {
    const int signal = caught.load();
    if (signal == 0)
        return;
    Restore(signal);
    raise(signal);
}
