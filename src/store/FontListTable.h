#pragma once
// The font list's table "fontlist" in an in-memory database of its own (not the goal store): filled once at
// start-up from the installed fonts, read for the print font choice. Its SQL lives here, with the store's.
#include "platform/sql/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace fontlist {

inline constexpr const char* kCreateTable =
    "create table fontlist(id integer primary key, family varchar, version double, style varchar)";
// A family's faces, the chosen one first. The faces of one version are the family's regular, bold and italic:
// the booklet draws its bold itself, so the face it starts from is the regular one, else one neither bold nor
// italic. LIKE ignores the case of ASCII letters, as the style names are written.
inline constexpr const char* kPrintFontSelect =
    "SELECT id, style FROM fontlist WHERE family = ?1 ORDER BY version DESC, CASE WHEN UPPER(style) IN "
    "('REGULAR', 'BOOK', 'ROMAN', 'NORMAL') THEN 0 WHEN style NOT LIKE '%bold%' AND style NOT LIKE "
    "'%italic%' "
    "AND style NOT LIKE '%oblique%' THEN 1 ELSE 2 END, id";
// Shown, followed by the database's message, when the in-memory database cannot be opened.
inline constexpr const char* kConnectErrorPrefix = "Error: ";

// Codes of the font naming table that the list reads.
enum NameCode { Family = 1, Style = 2, Version = 5 };

struct NameRecord {
    int code = 0;
    QString name;
};

// One installed font as the system lists it: its id and its name records in the font's own order.
struct FontNames {
    qint64 id = 0;
    QVector<NameRecord> names;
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
// The font of `family` with the highest version, among those its regular face (style Regular, Book, Roman or
// Normal), else a face neither bold nor italic, else the first listed; nothing when the family is not listed.
std::optional<PrintFont> printFont(Database& dbfont, const QString& family);

} // namespace fontlist
