#pragma once
// The list of installed fonts, kept in a table of an in-memory database for the print font choice; the table
// itself and its SQL are the store's (store/FontListTable.h).
#include "store/FontListTable.h"

namespace fontlist {

// The installed fonts from fontconfig, in a stable order (by file, then face index); ids count from 1.
QVector<FontNames> installedFonts();

// Fills `dbfont` with the installed fonts (see createFontDatabase with a list).
void createFontDatabase(Database& dbfont);

} // namespace fontlist
