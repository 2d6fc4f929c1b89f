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
inline const QString kRepairUnfinished =
    QStringLiteral("the order of goals and steps could not be repaired");
inline const QString kSeparator = QStringLiteral("<*>");
} // namespace storemsg
