#pragma once
// Strings and bundles of the stand-in. A string is a reference-counted text held by handle; only UTF-8 is
// spoken (any other encoding makes no string and converts nothing). The one bundle is the platform's own,
// which holds the content view identifier as a data symbol.
#include "platform/mac/CarbonTypes.h"

#include <QString>

namespace carbon {

CFStringRef CFStringCreateWithCString(quint32 allocator, const char* text, CFStringEncoding encoding);
qint32 CFStringGetLength(CFStringRef string); // in UTF-16 units
qint32 CFStringGetMaximumSizeForEncoding(qint32 length, CFStringEncoding encoding);
// Writes the text and a terminating NUL; false when it does not fit or the encoding is not spoken.
bool CFStringGetCString(CFStringRef string, char* buffer, qint32 bufferSize, CFStringEncoding encoding);
CFStringRef CFRetain(CFStringRef string);
void CFRelease(CFStringRef string);

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier);
// The address of a data symbol of the bundle; null when the bundle has none of that name.
const void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef symbolName);

inline constexpr const char* kCarbonBundleIdentifier = "com.apple.Carbon";
inline constexpr const char* kContentViewIDSymbol = "kHIViewWindowContentID";

// The framework's own conversions, used where a caller hands text over or gets it back.
CFStringRef newCFString(const QString& text); // the caller releases it
QString stringOf(CFStringRef string);         // empty for no string

// A string made from a text for one call and released after it.
class ScopedCFString {
public:
    explicit ScopedCFString(const QString& text) : m_ref(newCFString(text)) {}
    ~ScopedCFString() { CFRelease(m_ref); }
    ScopedCFString(const ScopedCFString&) = delete;
    ScopedCFString& operator=(const ScopedCFString&) = delete;
    CFStringRef ref() const { return m_ref; }

private:
    CFStringRef m_ref;
};

namespace testing {
int liveStrings(); // strings made and not yet released to the end
} // namespace testing

} // namespace carbon
