#include "app/winSplash.h"
#include "resources/Resources.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

TEST(About, ShowsTheSplashUntilClickedOrEscaped) {
    winSplash* about = winSplash::instance();
    ASSERT_TRUE(about);
    EXPECT_EQ(winSplash::instance(), about);

    for (int showing = 0; showing < 2; ++showing) {
        bool checked = false;
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(about->isVisible());
            EXPECT_TRUE(about->isModal());
            EXPECT_EQ(about->size(), QSize(700, 200));
            EXPECT_EQ(about->windowTitle(), "About Quillmarch");
            EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_EQ(about->status()->text(), QString());
            EXPECT_EQ(about->status()->geometry(), QRect(66, 103, 398, 40));

            // The backdrop is the splash picture.
            const QImage shown = about->grab().toImage();
            const QImage splash = builtin::QMsplash_v1_2_4().toImage();
            for (QPoint p : {QPoint(5, 5), QPoint(120, 60), QPoint(690, 190)})
                EXPECT_EQ(shown.pixel(p), splash.pixel(p)) << p.x() << "," << p.y();

            for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Q, Qt::Key_Tab})
                QTest::keyClick(about, Qt::Key(key));
            EXPECT_TRUE(about->isVisible()) << "no other key closes it";

            // A click anywhere on the picture hides it, and so does Escape; either ends the modal showing.
            if (showing)
                QTest::mouseClick(about->canvas(), Qt::LeftButton, {}, QPoint(690, 150));
            else
                QTest::keyClick(about, Qt::Key_Escape);
            EXPECT_FALSE(about->isVisible()) << (showing ? "the click" : "Escape");
            about->hide(); // a window left open would wait for ever
            checked = true;
        });
        about->showModal();
        EXPECT_TRUE(checked);
        EXPECT_FALSE(about->isVisible());
        EXPECT_EQ(winSplash::instance(), about);
    }
}

// On a screen with less room than the picture (ctest runs this with twice the scale on 1280 x 1024: 640 x
// 512) the window is the picture scaled down to the screen's width, whole on the screen and centred on it; on
// a screen with room it is the picture's own size.
TEST(About, FitsTheScreensAvailableArea) {
    winSplash* about = winSplash::instance();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const double scale = std::min({1.0, area.width() / 700.0, area.height() / 200.0});
    const QSize expected(static_cast<int>(700 * scale), static_cast<int>(200 * scale));
    bool checked = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(about->size(), expected);
        EXPECT_TRUE(area.contains(about->frameGeometry()))
            << about->x() << "," << about->y() << " " << about->width() << " x " << about->height();
        const QPoint middle = about->geometry().center();
        EXPECT_LE(std::abs(middle.x() - screen->geometry().center().x()), 1);
        EXPECT_LE(std::abs(middle.y() - screen->geometry().center().y()), 1);
        EXPECT_EQ(about->canvas()->geometry(), about->rect()) << "the canvas still covers the window";

        // The whole picture is shown, scaled: the quill at its right is where the picture has it.
        const QImage shown = about->grab().toImage();
        const QImage splash = builtin::QMsplash_v1_2_4().toImage();
        const double dpr = shown.devicePixelRatio();
        for (QPoint p : {QPoint(610, 60), QPoint(620, 45), QPoint(350, 20), QPoint(690, 190)}) {
            const QColor want = splash.pixelColor(p);
            const QColor got = shown.pixelColor(
                QPoint(static_cast<int>(p.x() * scale * dpr), static_cast<int>(p.y() * scale * dpr)));
            EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                          std::abs(got.blue() - want.blue()),
                      30)
                << p.x() << "," << p.y();
        }
        about->hide();
        checked = true;
    });
    about->showModal();
    EXPECT_TRUE(checked);
}
