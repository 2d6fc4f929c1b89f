#include "app/winSplash.h"
#include "resources/Resources.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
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
