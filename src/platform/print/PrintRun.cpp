/*
 * Allows one print at a time through a shared flag. Only the PrintRun that set the flag clears it.
 */
#include "platform/print/PrintRun.h"

#include <QCoreApplication>

namespace {
bool& activeFlag() {
    static bool active = false;
    return active;
}
} // namespace

PrintRun::PrintRun() {
    if (activeFlag()) return;
    activeFlag() = true;
    m_owner = true;
}

PrintRun::~PrintRun() {
    if (m_owner) activeFlag() = false;
}

bool PrintRun::active() {
    return activeFlag();
}

void printYield() {
    // Runs only without user input.
    if (activeFlag() && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
