#pragma once
#include <QString>

// The goal store's own texts, shared by the code and its tests.
namespace storemsg {
inline const QString kDatabaseErrorDash = QStringLiteral("Database Error - ");
inline const QString kDatabaseErrorPlain = QStringLiteral("Database Error ");
inline const QString kFileInvalid = QStringLiteral("The Database file is invalid or does not exist.");
inline const QString kCouldNotOpen = QStringLiteral("The database couldn't be opened.");
inline const QString kNotCreated = QStringLiteral("Database not created");
inline const QString kCouldNotBeOpened = QStringLiteral("The database could not be opened!");
inline const QString kRepairUnfinished = QStringLiteral("the order of goals and steps could not be repaired");
// Opening: a file whose pages are damaged is left as it is, with a copy beside it, and the program ends.
inline const QString kDamagedCopyName = QStringLiteral("QuillmarchDataDamaged.rsd");
inline const QString kDamaged = QStringLiteral("The database file is damaged. A copy of it was kept beside "
                                               "it as \"QuillmarchDataDamaged.rsd\". Quillmarch "
                                               "will quit without changing the file.");
inline const QString kDamagedNoCopy = QStringLiteral("The database file is damaged, and no copy of it could "
                                                     "be kept. Quillmarch will quit without changing the "
                                                     "file.");
// Opening: a file without one of the four tables or one of their columns; %1 names what is missing.
inline const QString kLacks = QStringLiteral("The database couldn't be opened: it lacks %1.");
inline const QString kLacksTable = QStringLiteral("the table \"%1\"");
inline const QString kLacksColumn = QStringLiteral("the column \"%1\" of the table \"%2\"");
inline const QString kSeparator = QStringLiteral("<*>");
// The reason kept for a write refused because the user action had already failed; never shown.
inline const QString kActionEnded = QStringLiteral("the action was ended by an earlier error");
} // namespace storemsg
