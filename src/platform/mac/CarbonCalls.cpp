#include "platform/mac/CarbonCalls.h"

#include <QHash>

namespace carbon {
namespace {

struct Injected {
    OSStatus status = noErr;
    // A negative count means every call fails; a positive count goes down by one on each call.
    int times = -1;
};

QHash<QString, Injected>& injections() {
    static QHash<QString, Injected> table;
    return table;
}

struct Recording {
    int depth = 0; // recorders alive
    QStringList calls;
};
Recording& recording() {
    static Recording r;
    return r;
}

} // namespace

namespace detail {

OSStatus enter(const char* name, std::initializer_list<qint64> arguments) {
    const QString key = QString::fromLatin1(name);
    if (recording().depth > 0) {
        QString line = key;
        if (arguments.size() > 0) {
            QStringList values;
            for (qint64 v : arguments)
                values << QString::number(v);
            // For example, enter("InstallEventHandler", {2, 7}) records
            // "InstallEventHandler(2,7)".
            line += QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        recording().calls << line;
    }
    auto it = injections().find(key);
    if (it == injections().end()) return noErr;
    const OSStatus status = it->status;
    // Injected with times 2: the first call drops the count to 1 and the second to 0, which erases
    // the entry; both calls fail and the third answers noErr. A negative count never reaches 0.
    if (it->times > 0 && --it->times == 0) injections().erase(it);
    return status;
}

Handle32 newHandle() {
    // Handles start well above small numbers so that a stray count or index is never taken for one.
    static Handle32 next = 0x10000;
    return next++;
}

} // namespace detail

namespace testing {

void injectStatus(const QString& name, OSStatus status, int times) {
    // A count of 0 injects nothing, and insert replaces any earlier injection for the same name.
    if (times == 0) return;
    injections().insert(name, Injected{status, times});
}

void clearInjections() {
    injections().clear();
}

CallRecorder::CallRecorder() {
    // Only the outermost recorder clears the list, so nested recorders share one list and an inner
    // one ending does not clear it.
    if (recording().depth++ == 0) recording().calls.clear();
}
CallRecorder::~CallRecorder() {
    --recording().depth;
}
QStringList CallRecorder::calls() const {
    return recording().calls;
}
QStringList CallRecorder::callsOf(const QString& name) const {
    QStringList out;
    for (const QString& c : recording().calls)
        if (c == name || c.startsWith(name + QLatin1Char('('))) out << c;
    return out;
}
void CallRecorder::clear() {
    recording().calls.clear();
}

} // namespace testing
} // namespace carbon
