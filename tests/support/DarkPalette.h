#pragma once
// A dark desktop theme's palette on the application for as long as the object lives: light text on dark
// windows, fields and buttons, as such themes give.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <algorithm>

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
