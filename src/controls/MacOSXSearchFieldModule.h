#pragma once
// What the native search field and the platform menu wrapper share: finding a window's content view, the
// four-character codes as the platform's numbers, and the two records a view call takes (a frame and a view
// identifier), with their byte helpers.
#include "platform/mac/CarbonTypes.h"

#include <QByteArray>
#include <QByteArrayView>

class QWidget;

// A view's frame in its parent's coordinates: four 32-bit floats x, y, width, height, as the view calls
// take it.
struct HIRect : carbon::HIRect {
    // Reverses the byte order of each of the four members.
    void EndianSwap();
    // Copies 16 bytes into the record. The flag says the bytes are in little-endian order; bytes in the other
    // order than the machine's are turned round member by member.
    void setStringValue(bool littleEndian, const QByteArray& bytes);
};

// The identifier by which a view is found among its parent's views: four characters, then a number.
struct ControlID {
    char signature[4] = {0, 0, 0, 0};
    qint32 id = 0;
    // Copies the first four bytes of `text` (fewer leave the rest as they were).
    void setSignature(const QByteArray& text);
    // As the view calls take it: the signature's four bytes read as one number of the machine.
    carbon::HIViewID toViewID() const;
};
static_assert(sizeof(HIRect) == 16 && sizeof(ControlID) == 8);

namespace MacOSXSearchFieldModule {

// The content view of a framework window; 0 when the window has none with the identifier ('wind', 1).
carbon::HIViewRef GetContentViewForWindow(QWidget* window);
// The four characters of a code, the first in the most significant byte; missing characters count as 0.
quint32 OSTypeToUInt32(QByteArrayView code);
// The hook every four-character code written into memory as text passes through (and the class read back).
// Writing the characters in turn must give the machine's number with the first character most significant:
// on a little-endian machine that means reversing them; elsewhere the text is left as it is.
QByteArray SmartReverse(const QByteArray& text);

} // namespace MacOSXSearchFieldModule
