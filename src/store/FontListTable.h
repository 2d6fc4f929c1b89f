#pragma once
// The font list's table "fontlist" in an in-memory database of its own (not the goal store): filled once at
// start-up from the installed fonts, read for the print font choice. Its SQL lives here, with the store's.
#include "platform/sql/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace fontlist {

inline constexpr const char* kCreateTable = "create table fontlist(id integer primary key, family varchar, "
                                            "version double, style varchar, weight integer, italic integer)";
// A family's faces, the chosen one first. The booklet draws its bold itself, so among the faces of the newest
// version it starts from an upright one whose weight is nearest regular (400), the lighter of two as near:
// Light rather than Demi where a family has no regular face. A face whose weight or slant the list does not
// know is judged by its style name (Bold is 700, any other 400; Italic and Oblique are slanted). At one
// weight a face named Regular, Book, Roman or Normal goes first. LIKE ignores the case of ASCII letters, as
// the style names are written.
inline constexpr const char* kPrintFontSelect =
    "SELECT id, style FROM (SELECT id, style, version, CASE WHEN italic IS NOT NULL THEN italic WHEN style "
    "LIKE '%italic%' OR style LIKE '%oblique%' THEN 1 ELSE 0 END AS slanted, COALESCE(weight, CASE WHEN "
    "style LIKE '%bold%' THEN 700 ELSE 400 END) AS heaviness, CASE WHEN UPPER(style) IN ('REGULAR', 'BOOK', "
    "'ROMAN', 'NORMAL') THEN 0 ELSE 1 END AS named FROM fontlist WHERE family = ?1) ORDER BY version DESC, "
    "slanted, ABS(heaviness - 400), heaviness, named, id";
// Shown, followed by the database's message, when the in-memory database cannot be opened.
inline constexpr const char* kConnectErrorPrefix = "Error: ";

// Codes of the font naming table that the list reads.
enum NameCode { Family = 1, Style = 2, Version = 5 };

struct NameRecord {
    int code = 0;
    QString name;
};

// One installed font as the system lists it: its id and its name records in the font's own order, and its
// weight (OpenType's scale: 400 regular, 700 bold) and slant where the system says them.
struct FontNames {
    qint64 id = 0;
    QVector<NameRecord> names;
    std::optional<int> weight = std::nullopt;
    std::optional<bool> italic = std::nullopt; // italic or oblique
};

// The number around the first "." of a version text ("Version 2.15 x" gives 2.15, "12 build" 12).
double extractversion(const QString& text);

// Opens `dbfont` in memory and fills its table "fontlist" with one row per font, in list order. When the
// database cannot be opened the user is told and the database is left without the table.
void createFontDatabase(Database& dbfont, const QVector<FontNames>& fonts);

// The families of the list, sorted without regard to case, each run of equal names once, no leading empty
// name. Empty when the table is missing.
QStringList fontFamilies(Database& dbfont);

struct PrintFont {
    qint64 id = 0;
    QString style;
};
// The font of `family` with the highest version, among those an upright face whose weight is nearest
// regular (see kPrintFontSelect); nothing when the family is not listed.
std::optional<PrintFont> printFont(Database& dbfont, const QString& family);

} // namespace fontlist
