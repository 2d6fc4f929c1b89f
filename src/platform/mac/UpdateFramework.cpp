/*
 * Resolves the update framework's functions and the system command call by library and name. A
 * resolver installed with setResolver takes the lookup over, and otherwise a fixed table answers,
 * where only the update check does anything, showing an alert. It also writes and reads the
 * command id inside the 14-byte command record.
 */
#include "platform/mac/UpdateFramework.h"

#include "platform/system/Services.h"

#include <cstring>

namespace updateframework {
namespace {

// A function-local static is built on first use, whatever the initialisation order; it stays empty
// until setResolver fills it.
Resolver& resolverSlot() {
    static Resolver slot;
    return slot;
}

int ignore(const QVariant&) {
    return 0;
}

int checkNow(const QVariant&) {
    showAlert(QLatin1String(kNoUpdateCheckMessage));
    return 0;
}

struct TableEntry {
    const char* library;
    const char* name;
    int (*function)(const QVariant&);
};

// Starting, scheduling and the system command need nothing here: there is no framework to drive.
const TableEntry kTable[] = {
    {kSparkleLibrary, kInitialize, &ignore},
    {kSparkleLibrary, kCheckForUpdates, &checkNow},
    {kSparkleLibrary, kCheckWithInterval, &ignore},
    {kCarbonLibrary, kProcessHICommand, &ignore},
};

} // namespace

Function defaultResolve(const QString& library, const QString& name) {
    for (const TableEntry& e : kTable)
        if (library == QLatin1String(e.library) && name == QLatin1String(e.name)) return e.function;
    return {};
}

Function resolve(const QString& library, const QString& name) {
    // An installed resolver replaces the table completely; names it does not answer are not looked
    // up in the table.
    return resolverSlot() ? resolverSlot()(library, name) : defaultResolve(library, name);
}

void setResolver(Resolver resolver) {
    resolverSlot() = std::move(resolver);
}

QByteArray hiCommandRecord(quint32 commandId) {
    QByteArray record(14, '\0');
    // The id goes after the 4 attribute bytes, in the machine's byte order; every other byte stays
    // zero.
    std::memcpy(record.data() + 4, &commandId, sizeof commandId);
    return record;
}

quint32 hiCommandId(const QByteArray& record) {
    quint32 id = 0;
    // A record shorter than 8 bytes cannot hold the id, so 0 comes back.
    if (record.size() >= 8) std::memcpy(&id, record.constData() + 4, sizeof id);
    return id;
}

} // namespace updateframework
