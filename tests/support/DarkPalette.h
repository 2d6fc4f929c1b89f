#pragma once
// A dark desktop theme's palette on the application for as long as the object lives: light text on dark
// windows, fields and buttons, as such themes give; and how light what is drawn under it comes out.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QTransform>
#include <algorithm>
#include <gtest/gtest.h>

class DarkPalette {
public:
    DarkPalette() : m_was(QApplication::palette()) {
        QPalette dark;
        const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xEE, 0xEE, 0xEE);
        dark.setColor(QPalette::Window, window);
        dark.setColor(QPalette::WindowText, text);
        dark.setColor(QPalette::Base, base);
        dark.setColor(QPalette::AlternateBase, window);
        dark.setColor(QPalette::Text, text);
        dark.setColor(QPalette::Button, window);
        dark.setColor(QPalette::ButtonText, text);
        dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
        dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        dark.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
        dark.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
        dark.setColor(QPalette::Shadow, Qt::black);
        dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        dark.setColor(QPalette::HighlightedText, Qt::black);
        QApplication::setPalette(dark);
    }
    ~DarkPalette() { QApplication::setPalette(m_was); }
    DarkPalette(const DarkPalette&) = delete;
    DarkPalette& operator=(const DarkPalette&) = delete;

private:
    QPalette m_was;
};

// What a rectangle of a rendered picture holds: its darkest pixel (by its lightest channel) and its lightest
// pixel (by its darkest channel), and the mean lightness of all its pixels.
struct Ink {
    int darkest = 255, lightest = 0, mean = 0;
};
inline Ink inkOf(const QImage& img, const QRect& r) {
    Ink ink;
    long sum = 0, count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            ink.darkest = std::min(ink.darkest, std::max({c.red(), c.green(), c.blue()}));
            ink.lightest = std::max(ink.lightest, std::min({c.red(), c.green(), c.blue()}));
            sum += c.lightness();
            ++count;
        }
    ink.mean = count ? static_cast<int>(sum / count) : 0;
    return ink;
}

// Opens `popup`'s list and expects it light: its window's palette, the colours its rows are drawn with, and
// every row but the chosen one as drawn, dark text on a light ground. The list is a window of its own, which
// takes nothing from the window it opens over; then closes it.
inline void expectLightPopupList(QComboBox& popup) {
    popup.showPopup();
    QAbstractItemView* rows = popup.view();
    QWidget* list = rows->window();
    ASSERT_NE(list, popup.window());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    EXPECT_GT(list->palette().color(QPalette::Window).lightness(), 160) << "the list's own window";
    // The style may draw the rows as menu items: in the list's palette where it sets a colour, the desktop's
    // menu colours where it leaves one open.
    const QPalette drawnWith = rows->palette().resolve(QApplication::palette("QMenu"));
    for (const QPalette::ColorRole light : {QPalette::Window, QPalette::Base, QPalette::Button})
        EXPECT_GT(drawnWith.color(light).lightness(), 160) << "role " << light << ": light";
    for (const QPalette::ColorRole dark : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        EXPECT_LT(drawnWith.color(dark).lightness(), 60) << "role " << dark << ": dark";
    const QImage drawn = list->grab().toImage();
    const QTransform toPixels = QTransform::fromScale(drawn.devicePixelRatio(), drawn.devicePixelRatio());
    const QRect chosen = rows->visualRect(rows->model()->index(popup.currentIndex(), 0));
    for (int row = 0; row < popup.count(); ++row) {
        const QRect r = rows->visualRect(rows->model()->index(row, 0));
        if (r == chosen || r.isEmpty()) continue;
        const QRect onList(rows->viewport()->mapTo(list, r.topLeft()), r.size());
        const Ink ink = inkOf(drawn, toPixels.mapRect(onList).intersected(drawn.rect()));
        EXPECT_GT(ink.mean, 160) << "row " << row << ": a light row";
        EXPECT_LT(ink.darkest, 60) << "row " << row << ": dark text";
    }
    popup.hidePopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
}
