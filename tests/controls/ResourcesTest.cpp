#include "resources/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using resources::Kind;

namespace {

// The sizes the drawing code is built around.
QSize expectedPictureSize(int id) {
    if (id == 169 || id == 172 || id == 175 || id == 178) return {5, 25}; // button middles
    if (id >= 168 && id <= 179) return {11, 25};                          // button caps
    if (id >= 180 && id <= 185) return {21, 21};                          // list icons
    if (id >= 186 && id <= 197) return {128, 128};                        // board boxes and masks
    if (id == 200) return {700, 200};                                     // about window
    return {};
}

struct Wav {
    quint16 format = 0, channels = 0, bits = 0;
    quint32 rate = 0, dataBytes = 0;
};

// Reads the header of a RIFF WAVE file; nothing when it is not one or its chunks do not add up.
std::optional<Wav> readWav(const QByteArray& b) {
    // Byte by byte through at(): every read is checked to lie inside the file.
    auto u16 = [&b](qsizetype at) { return quint16(quint8(b.at(at)) | quint8(b.at(at + 1)) << 8); };
    auto u32 = [&u16](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return std::nullopt;
    if (u32(4) != quint32(b.size() - 8)) return std::nullopt;
    Wav w;
    bool fmt = false, data = false;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = u32(at + 4);
        if (at + 8 + qsizetype(size) > b.size()) return std::nullopt;
        if (id == "fmt ") {
            if (size < 16) return std::nullopt; // too short for the fields read below
            w.format = u16(at + 8);
            w.channels = u16(at + 10);
            w.rate = u32(at + 12);
            w.bits = u16(at + 22);
            fmt = true;
        } else if (id == "data") {
            w.dataBytes = size;
            data = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!fmt || !data) return std::nullopt;
    return w;
}

} // namespace

TEST(Resources, EveryIdLoadsFromTheOneTable) {
    initQuillmarchResources();
    int pictures = 0, sounds = 0, cursors = 0;
    for (const resources::Entry& e : resources::table()) {
        SCOPED_TRACE(e.name);
        switch (e.kind) {
        case Kind::Picture: {
            ++pictures;
            const QPixmap pix = resources::picture(e.id);
            ASSERT_FALSE(pix.isNull());
            EXPECT_EQ(pix.size(), expectedPictureSize(e.id));
            if (e.maskId) {
                // The mask is applied: the corner is clear, the middle is drawn.
                const QImage img = pix.toImage();
                EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
                EXPECT_EQ(qAlpha(img.pixel(64, 64)), 255);
                EXPECT_EQ(resources::find(Kind::Picture, e.maskId)->id, e.id + 1);
            }
            break;
        }
        case Kind::Sound: {
            ++sounds;
            const QUrl url = resources::sound(e.id);
            ASSERT_EQ(url.scheme(), "qrc");
            QFile f(QLatin1Char(':') + url.path());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const auto wav = readWav(f.readAll());
            ASSERT_TRUE(wav);
            EXPECT_EQ(wav->format, 1); // PCM, which every sound backend plays
            EXPECT_EQ(wav->bits, 16);
            const double seconds = double(wav->dataBytes) / (wav->rate * wav->channels * wav->bits / 8);
            EXPECT_GT(seconds, 0.03);
            EXPECT_LT(seconds, 1.0);
            break;
        }
        case Kind::Cursor: {
            ++cursors;
            const auto cursor = resources::cursor(e.id);
            ASSERT_TRUE(cursor);
            EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
            EXPECT_EQ(cursor->hotSpot(), QPoint(16, 16));
            break;
        }
        }
    }
    EXPECT_EQ(pictures, 31);
    EXPECT_EQ(sounds, 3);
    EXPECT_EQ(cursors, 2);
}

TEST(Resources, IdsAreLookedUpPerKind) {
    // 168 is a button cap, the tick sound and the closed hand.
    EXPECT_EQ(QString(resources::find(Kind::Picture, 168)->name), "PBButtonLeft");
    EXPECT_EQ(QString(resources::find(Kind::Sound, 168)->name), "tick1");
    EXPECT_EQ(QString(resources::find(Kind::Cursor, 168)->name), "ClosedHand");
    EXPECT_NE(builtin::PBButtonLeft().cacheKey(), builtin::ClosedHand()->pixmap().cacheKey());
    // Unused ids give nothing and do not fail.
    for (int id : {198, 199, 201, 0}) {
        EXPECT_TRUE(resources::picture(id).isNull()) << id;
        EXPECT_TRUE(resources::sound(id).isEmpty()) << id;
        EXPECT_FALSE(resources::cursor(id)) << id;
    }
    EXPECT_FALSE(resources::cursor(170));
}

TEST(Resources, PicturesAreReadOnceUntilReleased) {
    const qint64 first = builtin::rattler_on_RGB().cacheKey();
    EXPECT_EQ(builtin::rattler_on_RGB().cacheKey(), first);
    const qint64 mask = builtin::rattler_on_A().cacheKey();
    resources::releaseResources();
    EXPECT_NE(builtin::rattler_on_RGB().cacheKey(), first);
    EXPECT_NE(builtin::rattler_on_A().cacheKey(), mask);
    EXPECT_EQ(builtin::tick1(), builtin::tick1());
}

TEST(Resources, ManualAndPrintLogoAreFoundBesideTheProgram) {
    const QString manual = resources::findResourceFile(resources::kUserManualFile);
    ASSERT_FALSE(manual.isEmpty());
    QFile pdf(manual);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    const QString logo = resources::findResourceFile(resources::kPrintLogoFile);
    ASSERT_FALSE(logo.isEmpty());
    EXPECT_FALSE(QImage(logo).isNull());
    EXPECT_TRUE(resources::findResourceFile("No Such File.pdf").isEmpty());
    EXPECT_TRUE(resources::bundleResourcePath("x").endsWith("/Resources/x"));
    // A missing file belongs in the Resources folder the others were found in.
    EXPECT_EQ(resources::missingResourcePath("No Such File.pdf"),
              QFileInfo(manual).absoluteDir().filePath("No Such File.pdf"));
}

// A file that is missing is placed where the user can put it back: in the first folder looked in that
// exists, else where the first is.
TEST(Resources, AMissingFileBelongsInTheFirstFolderThatExists) {
    QTemporaryDir home;
    const QString missing = home.filePath("gone"), present = home.path();
    const struct {
        QStringList folders;
        QString expected;
    } cases[] = {
        {{missing, present}, present + "/Page.html"},
        {{present, missing}, present + "/Page.html"},
        {{missing, missing + "2"}, missing + "/Page.html"},
    };
    for (const auto& c : cases) {
        resources::setResourceFolders(c.folders);
        EXPECT_EQ(resources::missingResourcePath("Page.html"), c.expected)
            << c.folders.join(", ").toStdString();
    }
    resources::setResourceFolders({});
}
