#pragma once
// What a screen reader finds of a list box: a table of its rows and shown columns. A cell reads its text, or
// the name and ticked state that the list's owner gives; a cell that reads as a box to tick is ticked by the
// screen reader's Toggle or Press as a click ticks it, and any other cell's Toggle selects its row.
#include <QString>

class QAccessibleInterface;
class QObject;

namespace listboxaccessible {
// The accessibility factory that gives a list box this table; nothing for any other object.
QAccessibleInterface* create(const QString& className, QObject* object);
} // namespace listboxaccessible
