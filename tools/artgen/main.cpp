// Writes every built-in picture, cursor and sound, the print logo and the program's icon into a folder.
#include "AppIcon.h"
#include "Artwork.h"
#include "Sounds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool writeImage(const QString& path, const QImage& image) {
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set before QGuiApplication is built, so the images can be drawn
    // without a display. A platform the caller already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: qm_artgen <resources folder> [version]\n");
        return 2;
    }
    const QDir out(args.at(1));
    // Without a second argument the version is 1.0.0; only the splash picture uses it.
    const QString version = args.size() > 2 ? args.at(2) : QStringLiteral("1.0.0");
    // All five subfolders are made up front. A failed mkpath is not reported here; it shows up
    // when a write into that folder fails.
    for (const char* sub : {"pictures", "cursors", "sounds", "files", "icons"})
        out.mkpath(QString::fromLatin1(sub));

    // Failures are gathered with &=, so every later file is still attempted after one fails.
    bool ok = true;
    std::vector<NamedImage> pictures = buttonPieces();
    // Button pieces, list icons and board boxes all land in pictures/ under their own names.
    for (auto& set : {listIcons(), boardBoxes()})
        pictures.insert(pictures.end(), set.begin(), set.end());
    pictures.push_back({QStringLiteral("QMsplash_v1_2_4"), splash(version)});
    for (const NamedImage& p : pictures)
        ok &= writeImage(out.filePath(QStringLiteral("pictures/%1.png").arg(p.name)), p.image);
    for (const NamedImage& c : handCursors())
        ok &= writeImage(out.filePath(QStringLiteral("cursors/%1.png").arg(c.name)), c.image);
    ok &= writeBytes(out.filePath(QStringLiteral("sounds/tick1.wav")), tickSound());
    ok &= writeBytes(out.filePath(QStringLiteral("sounds/rattler1.wav")), rattleSound());
    ok &= writeBytes(out.filePath(QStringLiteral("sounds/flame1.wav")), flameSound());
    ok &= writeImage(out.filePath(QStringLiteral("files/QM_print_logo.png")), printLogo());
    // One PNG per size in kAppIconSizes, named by its size, for example app-48.png.
    for (int size : kAppIconSizes)
        ok &= writeImage(out.filePath(QStringLiteral("icons/app-%1.png").arg(size)), appIcon(size));
    ok &= writeBytes(out.filePath(QStringLiteral("icons/app.svg")), appIconSvg());
    // Exit codes: 0 when every file was written, 1 when any failed, 2 for bad usage.
    return ok ? 0 : 1;
}
