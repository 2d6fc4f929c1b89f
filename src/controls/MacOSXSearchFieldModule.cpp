/*
 * Supplies the byte helpers the header declares: frames whose bytes arrive in the other order are
 * turned round member by member, view identifiers are built from four signature bytes and a
 * number, and a window's content view is found below its root view. Four-character codes pass
 * through SmartReverse, so that, written as text, they read as the machine's number.
 */
#include "controls/MacOSXSearchFieldModule.h"

#include "platform/mac/CarbonViews.h"

#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// Fixed when compiled; both the frame swap and SmartReverse depend on it.
constexpr bool kLittleEndianHost = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

void swapFloat(float& f) {
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    bits = qbswap(bits);
    std::memcpy(&f, &bits, 4);
}
} // namespace

void HIRect::EndianSwap() {
    swapFloat(x);
    swapFloat(y);
    swapFloat(width);
    swapFloat(height);
}

void HIRect::setStringValue(bool littleEndian, const QByteArray& bytes) {
    // Fewer than 16 bytes leave the rest of the record as it was, and bytes past 16 are ignored.
    std::memcpy(static_cast<carbon::HIRect*>(this), bytes.constData(),
                std::min<size_t>(16, size_t(bytes.size())));
    if (littleEndian != kLittleEndianHost) EndianSwap();
}

void ControlID::setSignature(const QByteArray& text) {
    std::memcpy(signature, text.constData(), std::min<size_t>(4, size_t(text.size())));
}

carbon::HIViewID ControlID::toViewID() const {
    carbon::HIViewID v;
    std::memcpy(&v.signature, signature, 4);
    v.id = id;
    return v;
}

namespace MacOSXSearchFieldModule {

carbon::HIViewRef GetContentViewForWindow(QWidget* window) {
    ControlID content;
    content.setSignature(SmartReverse("wind"));
    content.id = 1;
    const carbon::HIViewRef root = carbon::HIViewGetRoot(carbon::windowRefOf(window));
    carbon::HIViewRef view = 0;
    // A failed lookup gives 0 rather than the platform's status.
    if (carbon::HIViewFindByID(root, content.toViewID(), &view) != carbon::noErr) return 0;
    return view;
}

quint32 OSTypeToUInt32(QByteArrayView code) {
    quint32 value = 0;
    // A short code is padded at the low end: a two-character code fills the top two bytes and
    // leaves the low two 0.
    for (int i = 0; i < 4; ++i)
        value = value * 256 + (i < code.size() ? quint8(code[i]) : 0u);
    return value;
}

QByteArray SmartReverse(const QByteArray& text) {
    if (!kLittleEndianHost) return text;
    QByteArray reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace MacOSXSearchFieldModule
