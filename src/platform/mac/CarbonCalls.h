#pragma once
// The bookkeeping every call of the stand-in goes through: a status that a test injected for the call's
// name, a record of the calls made (for tests that check which calls an operation makes), and the handles of
// the stand-in's objects.
#include "platform/mac/CarbonTypes.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace carbon {

namespace detail {
// Starts a call: records it when recording is on and answers the status injected for `name`, noErr when none.
OSStatus enter(const char* name, std::initializer_list<qint64> arguments = {});
// A new handle, never 0 and never given out twice in the process.
Handle32 newHandle();
} // namespace detail

namespace testing {

// Makes the next `times` calls of `name` fail with `status` (every call while `times` is negative). A call
// that has no status of its own fails the way it can: an empty result, no reference, no change.
void injectStatus(const QString& name, OSStatus status, int times = -1);
void clearInjections();

// Injects for the life of a scope.
class Injection {
public:
    Injection(const QString& name, OSStatus status, int times = -1) { injectStatus(name, status, times); }
    ~Injection() { clearInjections(); }
    Injection(const Injection&) = delete;
    Injection& operator=(const Injection&) = delete;
};

// Records the calls made while it lives: "Name" or "Name(arguments)" for calls that record their values.
class CallRecorder {
public:
    CallRecorder();
    ~CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;
    QStringList calls() const;
    // The calls whose name is `name`, with their arguments.
    QStringList callsOf(const QString& name) const;
    void clear();
};

} // namespace testing
} // namespace carbon
