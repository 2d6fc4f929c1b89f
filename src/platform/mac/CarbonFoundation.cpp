/*
 * Keeps every string as a QString in a table keyed by a fresh handle with its own reference count,
 * and answers the string calls by looking the handle up, so a handle not in the table reads as an
 * empty text. The single bundle handle is made on first use, and it is the only one whose data
 * symbol lookup can succeed.
 */
#include "platform/mac/CarbonFoundation.h"

#include "platform/mac/CarbonCalls.h"

#include <QHash>
#include <cstring>

namespace carbon {
namespace {

struct StringRecord {
    QString text;
    // A new string starts with the one count that its creator must give back through CFRelease.
    int references = 1;
};

QHash<CFStringRef, StringRecord>& strings() {
    static QHash<CFStringRef, StringRecord> table;
    return table;
}

CFBundleRef carbonBundle() {
    // Made once on first use, so every lookup of the identifier returns the same handle.
    static const CFBundleRef bundle = detail::newHandle();
    return bundle;
}

} // namespace

CFStringRef newCFString(const QString& text) {
    const CFStringRef ref = detail::newHandle();
    strings().insert(ref, StringRecord{text});
    return ref;
}

QString stringOf(CFStringRef string) {
    const auto it = strings().constFind(string);
    // A released or never made handle gives an empty QString.
    return it == strings().cend() ? QString() : it->text;
}

CFStringRef CFStringCreateWithCString(quint32, const char* text, CFStringEncoding encoding) {
    if (detail::enter("CFStringCreateWithCString") != noErr) return 0;
    if (!text || encoding != kCFStringEncodingUTF8) return 0;
    return newCFString(QString::fromUtf8(text));
}

qint32 CFStringGetLength(CFStringRef string) {
    detail::enter("CFStringGetLength");
    // QString counts UTF-16 units, so a character outside the basic plane counts as two.
    return static_cast<qint32>(stringOf(string).size());
}

qint32 CFStringGetMaximumSizeForEncoding(qint32 length, CFStringEncoding encoding) {
    detail::enter("CFStringGetMaximumSizeForEncoding");
    // One UTF-16 unit never takes more than three bytes of UTF-8 (a pair of them takes four).
    return encoding == kCFStringEncodingUTF8 ? length * 3 : -1;
}

bool CFStringGetCString(CFStringRef string, char* buffer, qint32 bufferSize, CFStringEncoding encoding) {
    if (detail::enter("CFStringGetCString") != noErr) return false;
    if (!buffer || bufferSize <= 0 || encoding != kCFStringEncodingUTF8 || !strings().contains(string))
        return false;
    const QByteArray bytes = stringOf(string).toUtf8();
    // The NUL needs one byte beyond the text: "abc" needs a bufferSize of at least 4.
    if (bytes.size() + 1 > bufferSize) return false;
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
    buffer[bytes.size()] = '\0';
    return true;
}

CFStringRef CFRetain(CFStringRef string) {
    auto it = strings().find(string);
    if (it != strings().end()) ++it->references;
    return string;
}

void CFRelease(CFStringRef string) {
    detail::enter("CFRelease");
    auto it = strings().find(string);
    // The entry goes only when the last count is given back; releasing an unknown handle does
    // nothing.
    if (it != strings().end() && --it->references <= 0) strings().erase(it);
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier) {
    if (detail::enter("CFBundleGetBundleWithIdentifier") != noErr) return 0;
    return stringOf(identifier) == QLatin1String(kCarbonBundleIdentifier) ? carbonBundle() : 0;
}

const void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef symbolName) {
    if (detail::enter("CFBundleGetDataPointerForName") != noErr) return nullptr;
    // A function-local static, so the returned address stays valid for the rest of the process.
    static const HIViewID contentID = kHIViewWindowContentID;
    if (bundle != carbonBundle() || stringOf(symbolName) != QLatin1String(kContentViewIDSymbol))
        return nullptr;
    return &contentID;
}

namespace testing {
int liveStrings() {
    return static_cast<int>(strings().size());
}
} // namespace testing

} // namespace carbon
