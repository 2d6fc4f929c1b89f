#pragma once
// Built-in pictures, sounds and cursors, looked up by their numeric ids through one table onto the
// compiled-in resources; and the plain files (user manual, print logo) kept beside the program.
//
// Pictures and sounds are read on first use and kept until releaseResources(); cursors are read at each use.
// Masks (the *_A pictures and PBButton*Mask) are grey pictures: white is opaque, black is transparent.
// The *_RGB accessors return their picture with the matching *_A picture already applied as its alpha.
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <span>

// Registers the compiled-in resources of the static library; safe to call more than once.
// Every accessor calls it, so only code that opens the ":/quillmarch" paths directly needs it.
void initQuillmarchResources();

namespace resources {

enum class Kind { Picture, Sound, Cursor };

struct Entry {
    const char* name; // the accessor's name
    Kind kind;
    int id;           // unique within its kind
    const char* path; // inside ":/quillmarch/"
    int maskId = 0;   // a picture whose transparency is another picture: that picture's id
};

// Every built-in resource, pictures 168-197 and 200, sounds 168-170, cursors 168-169.
std::span<const Entry> table();
const Entry* find(Kind kind, int id);
// ":/quillmarch/..." for the entry, empty when there is none.
QString resourcePath(Kind kind, int id);

// The picture of an id; a null pixmap when there is none. Calls with one id return the same pixmap.
QPixmap picture(int id);
// A sound for QSoundEffect ("qrc:" URL); empty when there is none.
QUrl sound(int id);
// The cursor of an id, hot spot in its middle; nothing when there is none.
std::optional<QCursor> cursor(int id);

// The program's icon, for its windows: one picture at each size of the icon theme's, the same pictures that
// are installed into the desktop's icon theme.
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
QIcon appIcon();

// Empties every cache (process end); the next use reads again.
void releaseResources();

// The plain files of the program's Resources folder: the user manual, its pages and the print logo. An
// installed program keeps them in <prefix>/share/quillmarch (QM_INSTALLED_RESOURCES from its bin folder),
// which is looked at first; then the "Resources" folder beside the executable's folder, then the one beside
// the executable itself (a build tree).
inline constexpr const char* kUserManualFile = "Quillmarch User Manual.pdf";
inline constexpr const char* kPrintLogoFile = "QM_print_logo.png";
// The first existing path of `fileName` in those folders; empty when it is in neither.
QString findResourceFile(const QString& fileName);
// Where a file that findResourceFile does not find belongs: in the first of those folders that exists (where
// the program's other files are), else where an installed program keeps it.
QString missingResourcePath(const QString& fileName);
// Tests look in these folders instead of the program's own places; an empty list restores those.
void setResourceFolders(const QStringList& folders);
// Where an installed program keeps it: <executable's folder>/<QM_INSTALLED_RESOURCES>/<fileName>.
QString installedResourcePath(const QString& fileName);
// <executable's folder>/../Resources/<fileName>.
QString bundleResourcePath(const QString& fileName);

} // namespace resources

// Accessors named after the resources, for the code that draws or plays them.
namespace builtin {
// clang-format off
inline QPixmap PBButtonLeft() { return resources::picture(168); }
inline QPixmap PBButtonMiddle() { return resources::picture(169); }
inline QPixmap PBButtonRight() { return resources::picture(170); }
inline QPixmap PBButtonLeftMask() { return resources::picture(171); }
inline QPixmap PBButtonMiddleMask() { return resources::picture(172); }
inline QPixmap PBButtonRightMask() { return resources::picture(173); }
inline QPixmap PBButtonLeftPress() { return resources::picture(174); }
inline QPixmap PBButtonMiddlePress() { return resources::picture(175); }
inline QPixmap PBButtonRightPress() { return resources::picture(176); }
inline QPixmap PBButtonLeftDim() { return resources::picture(177); }
inline QPixmap PBButtonMiddleDim() { return resources::picture(178); }
inline QPixmap PBButtonRightDim() { return resources::picture(179); }
inline QPixmap truepriorityicon2() { return resources::picture(180); }
inline QPixmap falsepriorityicon3() { return resources::picture(181); }
inline QPixmap greentickicon3() { return resources::picture(182); }
inline QPixmap greystepsicon3() { return resources::picture(183); }
inline QPixmap greytickicon3() { return resources::picture(184); }
inline QPixmap nopriorityicon3() { return resources::picture(185); }
inline QPixmap rattler_on_RGB() { return resources::picture(186); }
inline QPixmap rattler_on_A() { return resources::picture(187); }
inline QPixmap rattler_off_RGB() { return resources::picture(188); }
inline QPixmap rattler_off_A() { return resources::picture(189); }
inline QPixmap flame_on_RGB() { return resources::picture(190); }
inline QPixmap flame_on_A() { return resources::picture(191); }
inline QPixmap flame_off_RGB() { return resources::picture(192); }
inline QPixmap flame_off_A() { return resources::picture(193); }
inline QPixmap tick_on_RGB() { return resources::picture(194); }
inline QPixmap tick_on_A() { return resources::picture(195); }
inline QPixmap tick_off_RGB() { return resources::picture(196); }
inline QPixmap tick_off_A() { return resources::picture(197); }
inline QPixmap QMsplash_v1_2_4() { return resources::picture(200); }
inline QUrl tick1() { return resources::sound(168); }
inline QUrl rattler1() { return resources::sound(169); }
inline QUrl flame1() { return resources::sound(170); }
inline std::optional<QCursor> ClosedHand() { return resources::cursor(168); }
inline std::optional<QCursor> OpenHand() { return resources::cursor(169); }
// clang-format on
} // namespace builtin
