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
    }
    errno = saved;
}

} // namespace

void CatchTerminationSignals(std::function<void(int)> onSignal) {
    if (wakeFds[0] >= 0 || pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, onSignal] {
        char byte = 0;
        (void)!read(wakeFds[0], &byte, 1);
        notifier->setEnabled(false);
        waiting.store(false);
        const int signal = caught.load();
        for (int s : Handled)
            Restore(s);
        std::thread([signal] {
            std::this_thread::sleep_for(Deadline);
            raise(signal);
        }).detach();
        onSignal(signal);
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
