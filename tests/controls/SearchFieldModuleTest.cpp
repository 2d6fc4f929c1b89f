// The module the native search field and the menu wrapper share: four-character codes as numbers, the two
// records with their byte helpers, and the window's content view.
#include "ControlsFixture.h"
#include "controls/MacOSXSearchFieldModule.h"
#include "platform/mac/CarbonViews.h"

#include <QSysInfo>
#include <QtEndian>
#include <cstring>

using namespace MacOSXSearchFieldModule;

TEST(SearchFieldModule, FourCharacterCodesPutTheFirstCharacterInTheHighByte) {
    struct Case {
        QByteArray code;
        quint32 number;
    };
    // The first case spells the number out from the ASCII codes, starting with c = 99; the
    // carbon::fourCC cases check agreement with the platform helper; shorter codes fill the low
    // bytes with zeros, so "ab" gives 0x61620000 and the empty code gives 0.
    const Case cases[] = {
        {"cfst", (99u << 24) | (102u << 16) | (115u << 8) | 116u},
        {"cprt", carbon::fourCC("cprt")},
        {"mxsz", carbon::fourCC("mxsz")},
        {"hisz", carbon::fourCC("hisz")},
        {"----", 0x2D2D2D2Du},
        {"hcmd", carbon::fourCC("hcmd")},
        {"", 0u}, // the command id Append gives its items
        {"ab", 0x61620000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OSTypeToUInt32(c.code), c.number) << c.code.constData();
}

TEST(SearchFieldModule, CodesWrittenAsTextReadBackAsTheMachinesNumber) {
    // What the event type lists and the content view's identifier rely on.
    for (const char* code : {"cntl", "txfd", "srfd", "mous", "cmds", "menu", "wind"}) {
        // The returned bytes, read in the machine's own order, must give the same number that
        // OSTypeToUInt32 gives.
        const QByteArray written = SmartReverse(code);
        quint32 number = 0;
        // memcpy reads the four bytes in native order, which on a little-endian machine is the
        // reverse of how the code is written.
        std::memcpy(&number, written.constData(), 4);
        EXPECT_EQ(number, OSTypeToUInt32(code)) << code;
        EXPECT_EQ(SmartReverse(written), QByteArray(code)) << "reading back turns it round again";
    }
    // On a big-endian machine the native order already matches the written order, so nothing is
    // turned round.
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        EXPECT_EQ(SmartReverse("cntl"), QByteArray("cntl"));
    }
}

TEST(SearchFieldModule, EndianSwapTurnsEachMemberAndTwiceGivesTheRecordBack) {
    HIRect r;
    r.x = 10;
    r.y = -20.5f;
    r.width = 100;
    r.height = 3.25f;
    const HIRect original = r;
    r.EndianSwap();
    const auto* before = reinterpret_cast<const quint8*>(&original);
    const auto* after = reinterpret_cast<const quint8*>(&r);
    // Each of the four 4-byte float members is reversed on its own: byte b of a member moves to
    // position 3 - b within that same member.
    for (int member = 0; member < 4; ++member)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(after[member * 4 + b], before[member * 4 + 3 - b]);
    r.EndianSwap();
    // The 16 compared bytes are the four floats.
    EXPECT_EQ(std::memcmp(&r, &original, 16), 0);
}

TEST(SearchFieldModule, StringValueTakesBytesInEitherOrder) {
    const float values[4] = {10, 20, 100.5f, -7};
    QByteArray little, big;
    for (float v : values) {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        // The same float bits are laid out in both byte orders, so each case feeds setStringValue
        // identical values in a different order.
        const quint32 le = qToLittleEndian(bits), be = qToBigEndian(bits);
        little.append(reinterpret_cast<const char*>(&le), 4);
        big.append(reinterpret_cast<const char*>(&be), 4);
    }
    struct Case {
        bool littleEndian;
        QByteArray bytes;
    };
    for (const Case& c : {Case{true, little}, Case{false, big}}) {
        HIRect r;
        // The flag tells setStringValue which byte order the 16 bytes are in; both cases must give
        // the same four fields.
        r.setStringValue(c.littleEndian, c.bytes);
        EXPECT_EQ(r.x, 10);
        EXPECT_EQ(r.y, 20);
        EXPECT_EQ(r.width, 100.5f);
        EXPECT_EQ(r.height, -7);
    }
}

TEST(SearchFieldModule, ControlIdSignatureTakesTheFirstFourBytes) {
    ControlID id;
    id.setSignature("windows");
    EXPECT_EQ(QByteArray(id.signature, 4), QByteArray("wind"));
    id.setSignature("ab");
    // Only as many bytes as are given get copied, so "ab" overwrites "wi" and the "nd" left over
    // from "wind" stays.
    EXPECT_EQ(QByteArray(id.signature, 4), QByteArray("abnd")) << "fewer bytes leave the rest";
    // The signature written through SmartReverse matches the content view's identifier, and the id
    // is copied unchanged into the view id.
    id.setSignature(SmartReverse("wind"));
    id.id = 1;
    EXPECT_EQ(id.toViewID().signature, carbon::kHIViewWindowContentID.signature);
    EXPECT_EQ(id.toViewID().id, 1);
}

class ContentViewTest : public ControlsFixture {};

TEST_F(ContentViewTest, FoundByItsIdentifierUnderTheRootView) {
    const carbon::HIViewRef view = GetContentViewForWindow(window.get());
    ASSERT_NE(view, 0u);
    EXPECT_EQ(carbon::widgetOfView(view), content);
    // Any widget in the window leads to the same content view that the window itself does.
    EXPECT_EQ(GetContentViewForWindow(content), view) << "any widget of the window finds the same view";
    EXPECT_EQ(carbon::testing::parentOf(view), carbon::HIViewGetRoot(carbon::windowRefOf(window.get())));
}

TEST_F(ContentViewTest, AWindowWhoseRootHasNoSuchViewAnswersZero) {
    const carbon::HIViewRef view = GetContentViewForWindow(window.get());
    // Giving the content view a different identifier leaves the root with no view carrying the
    // content identifier, so the lookup returns 0, as it also does for a null widget.
    ASSERT_EQ(carbon::HIViewSetID(view, carbon::HIViewID{carbon::fourCC("othr"), 1}), carbon::noErr);
    EXPECT_EQ(GetContentViewForWindow(window.get()), 0u);
    EXPECT_EQ(GetContentViewForWindow(nullptr), 0u);
}
