#pragma once
#include <QString>

// The goal and step lists' own texts, shared by the code and its tests.
namespace listmsg {
inline const QString kDeleteStep = QStringLiteral("Are you sure you want to delete this Step?");
inline const QString kDeleteGoal =
    QStringLiteral("Are you sure you want to delete the selected Goal and all associated Steps?");
inline const QString kDelete = QStringLiteral("Delete");
inline const QString kCancel = QStringLiteral("Cancel");
} // namespace listmsg
