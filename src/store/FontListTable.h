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
// The font of `family` with the highest version; nothing when the family is not listed.
std::optional<PrintFont> printFont(Database& dbfont, const QString& family);

} // namespace fontlist
