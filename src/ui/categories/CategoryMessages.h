#pragma once
// The texts of the category manager and the delete-category dialog, shared by the code and its tests.
#include <QColor>
#include <QString>

namespace catmsg {
inline const QString kManagerTitle = QStringLiteral("Manage Categories");
inline const QString kCategories = QStringLiteral("Categories");
inline const QString kAdd = QStringLiteral("+");
inline const QString kDelete = QStringLiteral("-");
inline const QString kAddName = QStringLiteral("Add Category"); // "+" and "-" as a screen reader reads them
inline const QString kDeleteName = QStringLiteral("Delete Category");
inline const QString kCancel = QStringLiteral("Cancel");
inline const QString kOK = QStringLiteral("OK");
inline const QString kSelectColor = QStringLiteral("Select a Color");
// A row's colour cell as a screen reader reads it: the category's name and the colour in words.
inline const QString kColourOf = QStringLiteral("Colour of %1: %2");
inline const QString kColour = QStringLiteral("Colour: %1"); // of a row whose name is still empty

inline const QString kDeleteTitle = QStringLiteral("Save Message");
inline const QString kDeleteWarning =
    QStringLiteral("Deleting a category will also delete all it's associated Goals and Steps.");
inline const QString kDeleteMoveHint =
    QStringLiteral("You can move all the associated Goals and Steps into another "
                   "existing Category before deleting here.");
inline const QString kDontMove = QStringLiteral("...don't move goals");
inline const QString kDeleteButton = QStringLiteral("Delete");
} // namespace catmsg

namespace catcolor {
inline const QColor Window(0xCB, 0xCB, 0xCB);    // both windows' background
inline const QColor EmptyArea(0xB7, 0xB7, 0xB7); // the manager's list below its last row
} // namespace catcolor
