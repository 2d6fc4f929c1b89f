// The skinned button: its face in three looks at two widths on rendered pixels, the caption's place and
// dimmed colour, the mouse and press rules with the edges included, toggling, and the state rules of
// enabling, disabling and width changes.
#include "controls/PlasticButtonClass.h"
#include "resources/Resources.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fills a pixmap with one colour; each cap is 11 by 25 in its look's colour, so any pixel sampled
// from a cap tells which piece and which look were drawn.
QPixmap solid(int w, int h, QColor c) {
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// A middle piece whose first five columns carry the colour and whose last three are black: only the first
// five may ever show.
QPixmap middle(QColor c) {
    // RGB32 carries no alpha, so the black columns would show as opaque black if the face took
    // source columns beyond the fifth; the column loop in the first test would then fail.
    QImage img(8, 25, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter(&img).fillRect(0, 0, 5, 25, c);
    return QPixmap::fromImage(img);
}

// Masks that hide one known pixel each: the left cap's top-left corner, the middle's bottom row and the
// right cap's bottom-right corner.
QPixmap mask(int w, QPoint hidden, bool bottomRow = false) {
    // White marks a pixel that stays visible and black one that is hidden, as the alpha checks in
    // the tests show; every mask is 25 rows high like the pieces.
    QImage img(w, 25, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (bottomRow) {
        for (int x = 0; x < w; ++x)
            img.setPixel(x, 24, qRgb(0, 0, 0));
    } else {
        // The hidden point is used only when bottomRow is false; the middle mask passes a null
        // point and blanks its whole last row instead.
        img.setPixel(hidden, qRgb(0, 0, 0));
    }
    return QPixmap::fromImage(img);
}

// Each table is indexed by the look, so the mode values Normal, Pressed and Dimmed must be 0, 1
// and 2 for expressions such as kLeft[look] to work; the three pieces use different hues so a
// sampled pixel cannot be confused between them.
const QColor kLeft[3] = {QColor(255, 0, 0), QColor(128, 0, 0), QColor(255, 128, 128)};
const QColor kMiddle[3] = {QColor(0, 255, 0), QColor(0, 128, 0), QColor(128, 255, 128)};
const QColor kRight[3] = {QColor(0, 0, 255), QColor(0, 0, 128), QColor(128, 128, 255)};

PlasticButtonPieces testPieces() {
    PlasticButtonPieces p;
    for (int look = 0; look < 3; ++look) {
        p.left[look] = solid(11, 25, kLeft[look]);
        p.middle[look] = middle(kMiddle[look]);
        p.right[look] = solid(11, 25, kRight[look]);
    }
    // The right mask hides its own (10, 24); because the right cap starts at width minus 11, that
    // pixel lands at (width - 1, 24) in the face.
    p.leftMask = mask(11, QPoint(0, 0));
    p.middleMask = mask(5, QPoint(), true);
    p.rightMask = mask(11, QPoint(10, 24));
    return p;
}

class PlasticButtonTest : public ::testing::Test {
protected:
    // Starting at height 40 lets the opening test see the height before open changes it; each
    // action raised by the button adds one to the fixture's counter.
    PlasticButtonClass* make(int width, const QString& caption = QString()) {
        auto* b = new PlasticButtonClass(&window);
        b->setGeometry(10, 10, width, 40); // opening sets the height to 25
        b->setPieces(testPieces());
        b->Caption = caption;
        b->TextFont = QStringLiteral("DejaVu Sans");
        b->TextSize = 12;
        b->onAction = [this] { ++actions; };
        return b;
    }
    // Converting to ARGB32 keeps the alpha the masks produce, so qAlpha and pixelColor can be
    // compared against the opaque test colours.
    static QImage face(const PlasticButtonClass* b) {
        return b->backdrop().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    QWidget window;
    int actions = 0;
};

TEST_F(PlasticButtonTest, ThreeLooksAtTwoWidths) {
    for (const int width : {40, 115}) {
        for (const auto look :
             {PlasticButtonClass::Normal, PlasticButtonClass::Pressed, PlasticButtonClass::Dimmed}) {
            SCOPED_TRACE(QStringLiteral("width %1 look %2").arg(width).arg(int(look)).toStdString());
            // Width 40 places the left cap at columns 0 to 10, the middle at 11 to 28 (18 columns
            // taken from 5 source columns) and the right cap at 29 to 39; width 115 stretches the
            // middle across 93 columns.
            auto* b = make(width);
            b->open();
            // A press at (5, 5) lies inside the button and makes the look Pressed; it is released
            // again at the end of the iteration, before the button is deleted.
            if (look == PlasticButtonClass::Pressed) QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
            if (look == PlasticButtonClass::Dimmed) b->Disable();
            ASSERT_EQ(b->mode(), look);
            const QImage img = face(b);
            // The face is always 25 high even though the geometry was set 40 high.
            ASSERT_EQ(img.size(), QSize(width, 25));
            EXPECT_EQ(img.pixelColor(5, 12), kLeft[look]);
            EXPECT_EQ(img.pixelColor(10, 12), kLeft[look]);
            // The middle is the first five columns stretched: never the black columns behind them.
            for (int x = 11; x < width - 11; ++x)
                ASSERT_EQ(img.pixelColor(x, 12), kMiddle[look]) << "column " << x;
            EXPECT_EQ(img.pixelColor(width - 11, 12), kRight[look]);
            // The top-right corner stays visible because the right mask hides only its
            // bottom-right pixel.
            EXPECT_EQ(img.pixelColor(width - 1, 0), kRight[look]);
            // The masks hide what they hide, the same in every look.
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
            // Half of 40 is 20 and half of 115 is 57; in both cases that column lies in the middle
            // piece, so its bottom row must be hidden.
            EXPECT_EQ(qAlpha(img.pixel(width / 2, 24)), 0);
            EXPECT_EQ(qAlpha(img.pixel(width - 1, 24)), 0);
            // The pixel next to the hidden corner is fully opaque, which shows that the left mask
            // hides just that one point.
            EXPECT_EQ(qAlpha(img.pixel(1, 0)), 255);
            if (look == PlasticButtonClass::Pressed) QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
            delete b;
        }
    }
}

TEST_F(PlasticButtonTest, TheApplicationsOwnPiecesGiveThreeDifferentFaces) {
    // Builds the pieces by looking each one up through the resource picture function instead of
    // using hand-made pixmaps.
    const PlasticButtonPieces real = PlasticButtonPieces::fromPictures(&resources::picture);
    // The ids are the accessors' of the shell.
    EXPECT_EQ(real.left[1].cacheKey(), builtin::PBButtonLeftPress().cacheKey());
    EXPECT_EQ(real.middle[2].cacheKey(), builtin::PBButtonMiddleDim().cacheKey());
    EXPECT_EQ(real.rightMask.cacheKey(), builtin::PBButtonRightMask().cacheKey());
    auto* b = make(115);
    b->setPieces(real);
    b->open();
    const QImage normal = face(b);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    const QImage pressed = face(b);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    b->Disable();
    const QImage dimmed = face(b);
    // Column 57 is the centre of a 115-wide face, and row 8 lies in the stretched middle piece.
    const QPoint mid(57, 8);
    EXPECT_NE(normal.pixel(mid), pressed.pixel(mid));
    EXPECT_NE(normal.pixel(mid), dimmed.pixel(mid));
    EXPECT_NE(pressed.pixel(mid), dimmed.pixel(mid));
    for (const QImage& img : {normal, pressed, dimmed}) {
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << "rounded corner";
        EXPECT_EQ(qAlpha(img.pixel(mid)), 255);
    }
}

TEST_F(PlasticButtonTest, CaptionCentredOnItsBaseline) {
    struct Case {
        int width;
        QString caption;
        bool bold;
    };
    // The bold "+" on a 25-wide button tests the narrowest face, and the 40-wide case gives a
    // negative start x.
    const Case cases[] = {{115, QStringLiteral("show completed"), false},
                          {25, QStringLiteral("+"), true},
                          {40, QStringLiteral("Manage Categories"), false}}; // wider than the button
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        auto* b = make(c.width, c.caption);
        b->Bold = c.bold;
        b->TextColor = QColor(0, 0, 0);
        b->open();
        const QImage withCaption = face(b);
        // Rendering the same button with an empty caption gives the bare face; pixels that differ
        // between the two are the ones the caption drew.
        b->setCaption(QString());
        const QImage bare = face(b);

        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        font.setBold(c.bold);
        const QFontMetrics m(font);
        // Truncation rounds toward zero: for example, an advance of 61 on a width of 40 gives (40
        // - 61) / 2 = -10.5, which becomes -10.
        const int x = static_cast<int>((c.width - QFontMetricsF(font).horizontalAdvance(c.caption)) / 2);
        // The line box is centred in the 25 rows and then dropped by the ascent to reach the
        // baseline: for a height of 14 and an ascent of 11 that is 5.5 + 11 = 16.5, which
        // truncates to 16.
        const int y = static_cast<int>((25 - m.height()) / 2.0 + m.ascent());
        QImage expected(c.width, 25, QImage::Format_ARGB32);
        expected.fill(Qt::transparent);
        {
            QPainter g(&expected);
            g.setFont(font);
            g.setPen(Qt::black);
            g.drawText(QPointF(x, y), c.caption);
        }
        // Only the bounding boxes are compared, and only over pixels the bare face shows opaque,
        // because text under a hidden pixel cannot appear in the face.
        QRect drawn, wanted;
        for (int py = 0; py < 25; ++py)
            for (int px = 0; px < c.width; ++px) {
                if (withCaption.pixel(px, py) != bare.pixel(px, py) && qAlpha(bare.pixel(px, py)) == 255)
                    drawn |= QRect(px, py, 1, 1);
                if (qAlpha(expected.pixel(px, py)) > 0 && qAlpha(bare.pixel(px, py)) == 255)
                    wanted |= QRect(px, py, 1, 1);
            }
        EXPECT_FALSE(drawn.isEmpty());
        EXPECT_EQ(drawn, wanted);
        if (x < 0) {
            EXPECT_EQ(drawn.left(), 0) << "starts left of the face and is cut at its edge";
        }
        EXPECT_EQ(bare, face(b)) << "an empty caption gives a face without text";
        delete b;
    }
}

TEST_F(PlasticButtonTest, DimmedCaptionIsTheTextColourRaisedAndHeldAtWhite) {
    struct Case {
        QColor text, dimmed;
    };
    // The expected values follow from adding 127 to each channel and capping at 255: 0 becomes
    // 127, 0x81 (129) becomes 255, and 100 and 20 become 227 and 147.
    const Case cases[] = {{QColor(0, 0, 0), QColor(127, 127, 127)},
                          {QColor(0x81, 0x83, 0x8B), QColor(255, 255, 255)},
                          {QColor(200, 100, 20), QColor(255, 227, 147)}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlasticButtonClass::dimmedColor(c.text), c.dimmed);
        auto* b = make(60, QStringLiteral("\u2588")); // a full block: its middle is the pure colour
        b->TextSize = 20;
        b->TextColor = c.text;
        // Disabling before the first open makes the face dimmed from the start.
        b->Disable();
        b->open();
        ASSERT_EQ(b->mode(), PlasticButtonClass::Dimmed);
        const QImage img = face(b);
        EXPECT_EQ(img.pixelColor(30, 12), c.dimmed);
        // Enabling rebuilds the face, and the caption goes back to the plain text colour.
        b->Enable();
        EXPECT_EQ(face(b).pixelColor(30, 12), c.text);
        delete b;
    }
}

TEST_F(PlasticButtonTest, OpeningRaisesOpenFirstThenSetsHeightAndLook) {
    struct Case {
        bool enabled, value;
        PlasticButtonClass::Mode look;
    };
    // The last case shows that a set Value outranks being disabled: the button opens pressed, not
    // dimmed.
    const Case cases[] = {{true, false, PlasticButtonClass::Normal},
                          {false, false, PlasticButtonClass::Dimmed},
                          {true, true, PlasticButtonClass::Pressed},
                          {false, true, PlasticButtonClass::Pressed}};
    for (const Case& c : cases) {
        auto* b = make(80);
        b->setEnabled(c.enabled);
        QStringList order;
        b->onOpen = [&] {
            // Recording the height here proves the handler runs while the height is still 40,
            // before open shrinks the button to 25.
            order << QStringLiteral("Open at height %1").arg(b->height());
            b->Value = c.value; // what the window sets there is in place before the face is made
        };
        b->open();
        b->open(); // once only
        EXPECT_EQ(order, QStringList{QStringLiteral("Open at height 40")});
        EXPECT_EQ(b->height(), 25);
        EXPECT_EQ(b->mode(), c.look);
        EXPECT_EQ(face(b).pixelColor(5, 12), kLeft[c.look]);
        delete b;
    }
}

TEST_F(PlasticButtonTest, ReleaseInsideWithTheEdgesIncludedPresses) {
    struct Case {
        QPoint release;
        bool presses;
    };
    // The button is 80 by 25, so (80, 25) and (0, 0) count as inside with both edges included,
    // while 81 across, 26 down, or any negative coordinate count as outside.
    const Case cases[] = {{{40, 12}, true},  {{80, 25}, true}, {{0, 0}, true},  {{81, 12}, false},
                          {{40, 26}, false}, {{-1, 5}, false}, {{5, -1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.release.x()).arg(c.release.y()).toStdString());
        auto* b = make(80);
        b->open();
        actions = 0;
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 12));
        EXPECT_EQ(b->mode(), PlasticButtonClass::Pressed);
        // The look follows the pointer during a drag, before any release.
        QTest::mouseMove(b, c.release);
        EXPECT_EQ(b->mode(), c.presses ? PlasticButtonClass::Pressed : PlasticButtonClass::Normal);
        QTest::mouseRelease(b, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(actions, c.presses ? 1 : 0);
        EXPECT_EQ(b->mode(), PlasticButtonClass::Normal) << "as the press or the last drag left it";
        EXPECT_TRUE(b->isInside(80, 25));
        EXPECT_FALSE(b->isInside(81, 25));
        delete b;
    }
}

TEST_F(PlasticButtonTest, DragOutAndBackInRaisesActionOnce) {
    auto* b = make(80);
    b->open();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    // x = 120 lies beyond the 80-wide button, so the look drops to Normal until the pointer
    // returns.
    QTest::mouseMove(b, QPoint(120, 10));
    EXPECT_EQ(b->mode(), PlasticButtonClass::Normal);
    QTest::mouseMove(b, QPoint(20, 10));
    EXPECT_EQ(b->mode(), PlasticButtonClass::Pressed);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(actions, 1);
}

TEST_F(PlasticButtonTest, ToggleFlipsValueOnEveryPressByMouseOrCode) {
    auto* b = make(115);
    b->Toggles = true;
    b->open();
    // The click sets Value and leaves the look Pressed; each later Press call flips Value, raises
    // the action and sets the look to match, for three actions in total.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b->Value);
    EXPECT_EQ(b->mode(), PlasticButtonClass::Pressed);
    b->Press();
    EXPECT_FALSE(b->Value);
    EXPECT_EQ(b->mode(), PlasticButtonClass::Normal);
    b->Press();
    EXPECT_TRUE(b->Value);
    EXPECT_EQ(actions, 3);

    // A press dragged out and released outside leaves Value on and the look normal.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    // Dragging out before the release cancels it: no flip of Value and no action, yet the look
    // goes back to Normal even though Value stays on.
    QTest::mouseMove(b, QPoint(200, 10));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_TRUE(b->Value);
    EXPECT_EQ(b->mode(), PlasticButtonClass::Normal);
    EXPECT_EQ(actions, 3);
}

TEST_F(PlasticButtonTest, WidthChangeShowsAToggledOnButtonNormalUntilItsNextChange) {
    auto* b = make(115);
    b->Toggles = true;
    b->Value = true;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(b->isOpen()) << "opened when first shown at the latest";
    EXPECT_EQ(b->mode(), PlasticButtonClass::Pressed);
    // The backdrop's cache key identifies the prepared face, so an unchanged key means no new face
    // was made.
    const qint64 before = b->backdrop().cacheKey();
    b->repaint();
    EXPECT_EQ(b->backdrop().cacheKey(), before) << "a repaint at the same width prepares nothing";
    // At the new width the face is rebuilt in the Normal look even though Value is still on.
    b->resize(150, 25);
    b->repaint();
    EXPECT_EQ(b->mode(), PlasticButtonClass::Normal);
    EXPECT_TRUE(b->Value);
    EXPECT_EQ(face(b).size(), QSize(150, 25));
    EXPECT_EQ(face(b).pixelColor(5, 12), kLeft[PlasticButtonClass::Normal]);
    b->Press();
    EXPECT_FALSE(b->Value);
    EXPECT_EQ(b->mode(), PlasticButtonClass::Normal);
}

TEST_F(PlasticButtonTest, EnableAndDisableActOnlyOnAChange) {
    auto* b = make(80);
    b->Toggles = true;
    b->Value = true;
    b->open();
    qint64 key = b->backdrop().cacheKey();
    b->Enable();
    EXPECT_EQ(b->backdrop().cacheKey(), key) << "Enable on an enabled button prepares nothing";
    b->Disable();
    EXPECT_EQ(b->mode(), PlasticButtonClass::Dimmed);
    EXPECT_TRUE(b->Value);
    EXPECT_FALSE(b->Enabled());
    key = b->backdrop().cacheKey();
    b->Disable();
    EXPECT_EQ(b->backdrop().cacheKey(), key) << "Disable on a disabled button prepares nothing";
    b->Enable();
    // Because Value is still on, enabling brings back the Pressed look rather than Normal.
    EXPECT_EQ(b->mode(), PlasticButtonClass::Pressed) << "a toggled-on button shows pressed again";

    // A disabled button pressed in code takes its look and raises Action.
    b->Disable();
    // Value flips from on to off, so the look is Normal; this is the only action raised, since
    // Enable and Disable raise none.
    b->Press();
    EXPECT_EQ(b->mode(), PlasticButtonClass::Normal);
    EXPECT_EQ(actions, 1);
}

TEST_F(PlasticButtonTest, NoPictureOfThatSizeKeepsTheFaceItHad) {
    auto* b = make(80);
    b->open();
    const qint64 key = b->backdrop().cacheKey();
    // At width 0 there is no face to build, so the look changes to Dimmed while the backdrop keeps
    // the cache key of the 80-wide face.
    b->resize(0, 25);
    b->Disable();
    EXPECT_EQ(b->mode(), PlasticButtonClass::Dimmed);
    EXPECT_EQ(b->backdrop().cacheKey(), key);
}

TEST_F(PlasticButtonTest, KeysPassOnUnhandled) {
    auto* b = make(80);
    b->open();
    // A space key is left unaccepted and raises no action.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(b, &key);
    EXPECT_FALSE(key.isAccepted());
    EXPECT_EQ(actions, 0);
}

} // namespace
