// What a desktop learns from the program's windows: the name of its desktop entry and its icon.
#include "BuildOptions.h"
#include "app/App.h"
#include "resources/Resources.h"

#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QList<QSize> iconSizes() {
    QList<QSize> sizes;
    for (int size : resources::kAppIconSizes)
        sizes << QSize(size, size);
    return sizes;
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
    for (const QSize& size : iconSizes()) {
        const QImage drawn(QStringLiteral(":/quillmarch/icons/app-%1.png").arg(size.width()));
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(drawn.format()), drawn) << size.width();
    }
}

// The pictures that are also installed into the icon theme: each as large as its name says, a tile with
// transparent corners and an opaque middle.
TEST(DesktopIdentity, EachIconPictureIsATileOfItsOwnSize) {
    initQuillmarchResources();
    for (int size : resources::kAppIconSizes) {
        const QImage image(QStringLiteral(":/quillmarch/icons/app-%1.png").arg(size));
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_TRUE(image.hasAlphaChannel()) << size;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    }
}

} // namespace
