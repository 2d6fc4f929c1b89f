// The skinned button on the screen's own pixels. ctest runs these cases at the scales 1, 1.25, 1.5 and 2: at
// each, the caption on the screen is the text drawn once at the screen's resolution, not a picture of it made
// at another scale and stretched, which doubles a column or a row of its strokes here and there; and the
// face's rounded ends let what is behind them show at all four corners.
#include "controls/PlasticButtonClass.h"
#include "resources/Resources.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PlasticButtonPixels : public ::testing::Test {
protected:
    PlasticButtonClass* make(int width, const QString& caption, bool bold) {
        // At a multiple of 4 from the window's corner: the face starts on a whole pixel at each scale.
        auto* b = new PlasticButtonClass(&window);
        b->setGeometry(8, 8, width, 25);
        b->setPieces(PlasticButtonPieces::fromPictures(&resources::picture));
        b->Caption = caption;
        b->TextFont = QStringLiteral("DejaVu Sans");
        b->TextSize = 12;
        b->Bold = bold;
        b->TextColor = Qt::black;
        return b;
    }
    // What the screen shows of the button, one pixel of the picture to each of the screen's.
    static QImage shown(PlasticButtonClass* b) {
        b->repaint();
        return b->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget window;
};

TEST_F(PlasticButtonPixels, TheCaptionIsDrawnOnceAtTheScreensResolution) {
    window.resize(260, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const double dpr = window.devicePixelRatioF();
    struct Case {
        int width;
        const char* caption;
        bool bold;
    };
    const Case cases[] = {{115, "show completed", false}, {196, "Manage Categories", false}, {25, "+", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        PlasticButtonClass* b = make(c.width, QString::fromLatin1(c.caption), c.bold);
        b->show();
        b->open();
        const QImage withCaption = shown(b);
        b->setCaption(QString());
        const QImage bare = shown(b);
        ASSERT_EQ(withCaption.size(), bare.size());
        EXPECT_EQ(withCaption.devicePixelRatio(), dpr);

        // The bare face with the caption drawn on it by the screen's own painter, centred on its baseline.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        font.setBold(c.bold);
        const QFontMetrics m(font);
        const int x = static_cast<int>(
            (c.width - QFontMetricsF(font).horizontalAdvance(QString::fromLatin1(c.caption))) / 2);
        const int y = static_cast<int>((25 - m.height()) / 2.0 + m.ascent());
        QImage wanted = bare;
        {
            QPainter g(&wanted);
            g.setRenderHint(QPainter::TextAntialiasing);
            g.setFont(font);
            g.setPen(Qt::black);
            g.drawText(QPointF(x, y), QString::fromLatin1(c.caption));
        }
        int inked = 0, astray = 0;
        for (int py = 0; py < bare.height(); ++py)
            for (int px = 0; px < bare.width(); ++px) {
                const QRgb got = withCaption.pixel(px, py), want = wanted.pixel(px, py);
                if (want != bare.pixel(px, py)) ++inked;
                const int off =
                    std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                              std::abs(qBlue(got) - qBlue(want))});
                if (off > 8) ++astray;
            }
        EXPECT_GT(inked, 10) << "the caption has ink";
        EXPECT_EQ(astray, 0) << "pixels that differ from the caption drawn once, of " << inked << " inked";
        delete b;
    }
}

TEST_F(PlasticButtonPixels, TheRoundedEndsShowTheWindowBehindThem) {
    const QColor behind(Qt::magenta);
    QPalette p = window.palette();
    p.setColor(QPalette::Window, behind);
    window.setPalette(p);
    window.setAutoFillBackground(true);
    window.resize(260, 50);
    PlasticButtonClass* b = make(196, QStringLiteral("Manage Categories"), false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage img = window.grab().toImage();
    const double dpr = window.devicePixelRatioF();
    // The face's outermost pixels on the screen, corner by corner.
    const QRect face(
        QPoint(qRound(b->x() * dpr), qRound(b->y() * dpr)),
        QPoint(qRound((b->x() + b->width()) * dpr) - 1, qRound((b->y() + b->height()) * dpr) - 1));
    for (const QPoint corner : {face.topLeft(), face.topRight(), face.bottomLeft(), face.bottomRight()})
        EXPECT_EQ(img.pixelColor(corner), behind) << corner.x() << "," << corner.y();
    // Its middle is the face.
    EXPECT_NE(img.pixelColor(face.center()), behind);
}

} // namespace
