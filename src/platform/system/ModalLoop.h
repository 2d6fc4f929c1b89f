#pragma once
// The dialogs and menus that run an event loop of their own while the handler that opened them waits. A quit
// waits for that handler to return, so when the session ends the program (SIGTERM, SIGINT, SIGHUP) nobody is
// there to answer them: each registers how it is cancelled, and the quit cancels them first.
#include <functional>

// Registered for its scope: put one around each exec() of a dialog or menu.
class ModalLoop {
public:
    // `cancel` ends the loop as the user's Cancel or Escape does; it must not free the dialog.
    explicit ModalLoop(std::function<void()> cancel);
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Cancels every loop open now, the innermost first; the program's handlers then go on as after a Cancel.
    static void cancelAll();

private:
    std::function<void()> m_cancel;
};
