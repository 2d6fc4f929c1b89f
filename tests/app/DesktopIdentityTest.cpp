// What a desktop learns from the program's windows: the name of its desktop entry and its icon.
#include "BuildOptions.h"
#include "app/App.h"
#include "resources/Resources.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QList<QSize> iconSizes() {
    QList<QSize> sizes;
    for (int size : resources::kAppIconSizes)
        sizes << QSize(size, size);
    return sizes;
}

QImage iconPicture(int size) {
    return QImage(QStringLiteral(":/quillmarch/icons/app-%1.png").arg(size));
}

// The largest difference of one channel between a pixmap's picture and the file it was made from, the file
// first brought into the pixmap's premultiplied form. That way is the same on every processor; the way back
// to straight alpha rounds a half-transparent pixel by one unit more or less on some, so one unit is allowed.
int largestDifference(const QImage& shown, const QImage& file) {
    if (shown.size() != file.size()) return 255;
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = file.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            most = std::max({most, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                             std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
    }
    return most;
}

TEST(DesktopIdentity, WindowsNameTheDesktopEntryAndCarryTheIconAtEverySize) {
    setDesktopIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(QM_DESKTOP_ID));
    EXPECT_EQ(QCoreApplication::applicationName(), "Quillmarch");

    QWidget window;
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), iconSizes());
    // Each size is its own drawing, not another size scaled.
    for (const QSize& size : iconSizes())
        EXPECT_LE(largestDifference(icon.pixmap(size).toImage(), iconPicture(size.width())), 1)
            << size.width();
}

// What tells a size's own drawing apart from another size scaled: an icon without the size draws it from
// another, and that differs from the size's own drawing by far more than the unit allowed.
TEST(DesktopIdentity, ASizeScaledFromAnotherIsToldApart) {
    initQuillmarchResources();
    for (int size : resources::kAppIconSizes) {
        QIcon lacking;
        for (int other : resources::kAppIconSizes)
            if (other != size)
                lacking.addFile(QStringLiteral(":/quillmarch/icons/app-%1.png").arg(other),
                                QSize(other, other));
        // (The largest size comes out as the next one, not scaled up: a picture of another size.)
        const QImage scaled = lacking.pixmap(QSize(size, size)).toImage();
        EXPECT_GT(largestDifference(scaled, iconPicture(size)), 1) << size;
    }
}

// The pictures that are also installed into the icon theme: each as large as its name says, a tile with
// transparent corners and an opaque middle.
TEST(DesktopIdentity, EachIconPictureIsATileOfItsOwnSize) {
    initQuillmarchResources();
    for (int size : resources::kAppIconSizes) {
        const QImage image = iconPicture(size);
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_TRUE(image.hasAlphaChannel()) << size;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    }
}

} // namespace
