#include "platform/system/ModalLoop.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<ModalLoop*>& openLoops() {
    static std::vector<ModalLoop*> loops;
    return loops;
}
} // namespace

ModalLoop::ModalLoop(std::function<void()> cancel) : m_cancel(std::move(cancel)) {
    openLoops().push_back(this);
}

ModalLoop::~ModalLoop() {
    auto& loops = openLoops();
    loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
}

void ModalLoop::cancelAll() {
    // A cancel only asks its loop to end; the loops return later, as the event loop unwinds. A copy is walked
    // all the same, and each loop is looked for again, in case a cancel ends another loop at once.
    const std::vector<ModalLoop*> open = openLoops();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const auto& loops = openLoops();
        if (std::find(loops.begin(), loops.end(), *it) != loops.end() && (*it)->m_cancel) (*it)->m_cancel();
    }
}
