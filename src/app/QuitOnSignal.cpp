#include "app/QuitOnSignal.h"

#include "app/App.h"
#include "platform/system/ModalLoop.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1); // the only safe thing to do in a handler
}
} // namespace

void catchQuitSignals() {
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) return;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

void installQuitOnSignal() {
    static bool installed = false;
    catchQuitSignals();
    if (installed || g_pipe[0] < 0 || !QCoreApplication::instance()) return;
    installed = true;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_pipe[0], &c, 1);
        // The quit waits for the handler of an open alert, confirmation or other dialog to return, and nobody
        // will answer it now: it is cancelled (a confirmation answers Cancel), then the quit goes ahead.
        ModalLoop::cancelAll();
        quitQuillmarch();
    });
}

void discardQuitSignals() {
    if (g_pipe[0] < 0) return;
    char buf[64];
    while (::recv(g_pipe[0], buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
}
