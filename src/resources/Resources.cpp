/*
 * Serves the program's compiled-in pictures, sounds and cursors by kind and id from one table, and
 * finds loose resource files on disk. picture, sound, cursor and appIcon first register the
 * resource library. Pictures and sounds are cached by id until releaseResources; cursors are built
 * anew on each call. A picture entry that names a mask id gets that picture, itself read through
 * the cache, as its alpha channel. Files on disk are looked for in the folders given to
 * setResourceFolders, or else beside the installed program and in the application bundle, and the
 * first one found wins.
 */
#include "resources/Resources.h"

#include "BuildOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>

// A function-local static is initialised only once, so the lambda registers the resources on the
// first call and later calls do nothing.
void initQuillmarchResources() {
    // The resources live in a static library: nothing pulls them in until this is referenced.
    static const bool registered = [] {
        Q_INIT_RESOURCE(quillmarch);
        return true;
    }();
    (void)registered;
}

namespace resources {
namespace {

using K = Kind;
// clang-format off
const Entry kTable[] = {
    {"PBButtonLeft",        K::Picture, 168, "pictures/PBButtonLeft.png"},
    {"PBButtonMiddle",      K::Picture, 169, "pictures/PBButtonMiddle.png"},
    {"PBButtonRight",       K::Picture, 170, "pictures/PBButtonRight.png"},
    {"PBButtonLeftMask",    K::Picture, 171, "pictures/PBButtonLeftMask.png"},
    {"PBButtonMiddleMask",  K::Picture, 172, "pictures/PBButtonMiddleMask.png"},
    {"PBButtonRightMask",   K::Picture, 173, "pictures/PBButtonRightMask.png"},
    {"PBButtonLeftPress",   K::Picture, 174, "pictures/PBButtonLeftPress.png"},
    {"PBButtonMiddlePress", K::Picture, 175, "pictures/PBButtonMiddlePress.png"},
    {"PBButtonRightPress",  K::Picture, 176, "pictures/PBButtonRightPress.png"},
    {"PBButtonLeftDim",     K::Picture, 177, "pictures/PBButtonLeftDim.png"},
    {"PBButtonMiddleDim",   K::Picture, 178, "pictures/PBButtonMiddleDim.png"},
    {"PBButtonRightDim",    K::Picture, 179, "pictures/PBButtonRightDim.png"},
    {"truepriorityicon2",   K::Picture, 180, "pictures/truepriorityicon2.png"},
    {"falsepriorityicon3",  K::Picture, 181, "pictures/falsepriorityicon3.png"},
    {"greentickicon3",      K::Picture, 182, "pictures/greentickicon3.png"},
    {"greystepsicon3",      K::Picture, 183, "pictures/greystepsicon3.png"},
    {"greytickicon3",       K::Picture, 184, "pictures/greytickicon3.png"},
    {"nopriorityicon3",     K::Picture, 185, "pictures/nopriorityicon3.png"},
    {"rattler_on_RGB",      K::Picture, 186, "pictures/rattler_on_RGB.png", 187},
    {"rattler_on_A",        K::Picture, 187, "pictures/rattler_on_A.png"},
    {"rattler_off_RGB",     K::Picture, 188, "pictures/rattler_off_RGB.png", 189},
    {"rattler_off_A",       K::Picture, 189, "pictures/rattler_off_A.png"},
    {"flame_on_RGB",        K::Picture, 190, "pictures/flame_on_RGB.png", 191},
    {"flame_on_A",          K::Picture, 191, "pictures/flame_on_A.png"},
    {"flame_off_RGB",       K::Picture, 192, "pictures/flame_off_RGB.png", 193},
    {"flame_off_A",         K::Picture, 193, "pictures/flame_off_A.png"},
    {"tick_on_RGB",         K::Picture, 194, "pictures/tick_on_RGB.png", 195},
    {"tick_on_A",           K::Picture, 195, "pictures/tick_on_A.png"},
    {"tick_off_RGB",        K::Picture, 196, "pictures/tick_off_RGB.png", 197},
    {"tick_off_A",          K::Picture, 197, "pictures/tick_off_A.png"},
    {"QMsplash_v1_2_4",     K::Picture, 200, "pictures/QMsplash_v1_2_4.png"},
    {"tick1",               K::Sound,   168, "sounds/tick1.wav"},
    {"rattler1",            K::Sound,   169, "sounds/rattler1.wav"},
    {"flame1",              K::Sound,   170, "sounds/flame1.wav"},
    {"ClosedHand",          K::Cursor,  168, "cursors/ClosedHand.png"},
    {"OpenHand",            K::Cursor,  169, "cursors/OpenHand.png"},
};
// clang-format on

QHash<int, QPixmap>& pictureCache() {
    // Keyed by table id; entries stay until releaseResources clears them.
    static QHash<int, QPixmap> cache;
    return cache;
}
QHash<int, QUrl>& soundCache() {
    // Holds only sounds whose file was found in the resources.
    static QHash<int, QUrl> cache;
    return cache;
}

// The mask picture becomes the colour picture's alpha: white opaque, black transparent.
QPixmap withMask(const QPixmap& colour, const QPixmap& mask) {
    // ARGB32 gives the image an alpha channel that setAlphaChannel can replace.
    QImage image = colour.toImage().convertToFormat(QImage::Format_ARGB32);
    // Grayscale8 makes each mask pixel one byte, which becomes that pixel's alpha.
    QImage alpha = mask.toImage().convertToFormat(QImage::Format_Grayscale8);
    // A mask of another size is stretched to the colour picture's size, so every pixel gets an
    // alpha value.
    if (alpha.size() != image.size()) alpha = alpha.scaled(image.size());
    image.setAlphaChannel(alpha);
    return QPixmap::fromImage(image);
}

} // namespace

// The whole table in its declared order, as a view of the static array.
std::span<const Entry> table() {
    return kTable;
}

// A linear scan that compares the kind too, since ids repeat across kinds (168 is a picture, a
// sound and a cursor); nullptr when nothing matches.
const Entry* find(Kind kind, int id) {
    for (const Entry& e : kTable)
        if (e.kind == kind && e.id == id) return &e;
    return nullptr;
}

// Empty when the kind and id are not in the table.
QString resourcePath(Kind kind, int id) {
    const Entry* e = find(kind, id);
    return e ? QStringLiteral(":/quillmarch/") + QLatin1String(e->path) : QString();
}

QPixmap picture(int id) {
    initQuillmarchResources();
    auto& cache = pictureCache();
    // A cached picture comes back without a new read, so a picture masked once stays masked.
    if (auto it = cache.constFind(id); it != cache.constEnd()) return *it;
    // The entry for 186 names mask 187, so picture(186) first loads and caches picture(187) and
    // then uses it as 186's alpha; an id missing from the table gives a null pixmap that is not
    // cached.
    const Entry* e = find(Kind::Picture, id);
    if (!e) return {};
    // Read through QImage: QPixmap's own file cache would outlive releaseResources().
    QPixmap pix = QPixmap::fromImage(QImage(resourcePath(Kind::Picture, id)));
    // A mask is read through its own accessor, so it is cached too; without one the picture stays opaque.
    const QPixmap mask = e->maskId ? picture(e->maskId) : QPixmap();
    if (pix.isNull()) return {}; // not cached: the next call tries again
    if (!mask.isNull()) pix = withMask(pix, mask);
    cache.insert(id, pix);
    return pix;
}

QUrl sound(int id) {
    initQuillmarchResources();
    auto& cache = soundCache();
    if (auto it = cache.constFind(id); it != cache.constEnd()) return *it;
    const QString path = resourcePath(Kind::Sound, id);
    // A missing id or file gives an empty URL that is not cached, so a later call checks again.
    if (path.isEmpty() || !QFileInfo::exists(path)) return {};
    // The resource path already starts with ":/", so the prefix gives a qrc: URL, e.g.
    // qrc:/quillmarch/sounds/tick1.wav.
    QUrl url(QStringLiteral("qrc") + path);
    cache.insert(id, url);
    return url;
}

std::optional<QCursor> cursor(int id) {
    initQuillmarchResources();
    const QString path = resourcePath(Kind::Cursor, id);
    if (path.isEmpty()) return std::nullopt;
    const QPixmap pix = QPixmap::fromImage(QImage(path)); // read anew at each call
    if (pix.isNull()) return std::nullopt;
    // The hot spot is the picture's centre: a 16 by 16 picture is held at 8,8.
    return QCursor(pix, pix.width() / 2, pix.height() / 2);
}

QIcon appIcon() {
    initQuillmarchResources();
    QIcon icon;
    // Each size adds its own file declared at that square size, e.g. 32 gives
    // :/quillmarch/icons/app-32.png at 32 by 32.
    for (int size : kAppIconSizes)
        icon.addFile(QStringLiteral(":/quillmarch/icons/app-%1.png").arg(size), QSize(size, size));
    return icon;
}

// Pixmaps and URLs already handed out keep their own copies; the next picture or sound call reads
// from the resources again.
void releaseResources() {
    pictureCache().clear();
    soundCache().clear();
}

// The Resources folder of a macOS bundle: cleanPath folds the "..", so an executable in
// /App.app/Contents/MacOS gives /App.app/Contents/Resources/name.
QString bundleResourcePath(const QString& fileName) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/") +
                           fileName);
}

QString installedResourcePath(const QString& fileName) {
    // QM_INSTALLED_RESOURCES is a build option, taken here as a path relative to the executable's
    // folder.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(QM_INSTALLED_RESOURCES) + QLatin1Char('/') + fileName);
}

namespace {
QStringList& resourceFolders() {
    // While empty, resourceCandidates falls back to the default locations.
    static QStringList folders;
    return folders;
}
} // namespace

void setResourceFolders(const QStringList& folders) {
    // Replaces the whole list; an empty list brings the defaults back.
    resourceFolders() = folders;
}

namespace {
// Where the file is looked for, in order.
QStringList resourceCandidates(const QString& fileName) {
    // Installed path first, then the bundle, then a Resources folder beside the executable; the
    // order decides which copy findResourceFile picks when several exist.
    if (resourceFolders().isEmpty())
        return {
            installedResourcePath(fileName),
            bundleResourcePath(fileName),
            QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/") + fileName,
        };
    QStringList candidates;
    for (const QString& folder : std::as_const(resourceFolders()))
        candidates << folder + QLatin1Char('/') + fileName;
    return candidates;
}
} // namespace

QString findResourceFile(const QString& fileName) {
    const QStringList candidates = resourceCandidates(fileName);
    // Only a regular file counts, so a folder with that name is passed over; empty when no
    // candidate exists.
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile()) return path;
    return {};
}

QString missingResourcePath(const QString& fileName) {
    const QStringList candidates = resourceCandidates(fileName);
    for (const QString& path : candidates)
        if (QFileInfo(path).absoluteDir().exists()) return QDir::cleanPath(path);
    return candidates.isEmpty() ? fileName : QDir::cleanPath(candidates.first());
}

} // namespace resources
