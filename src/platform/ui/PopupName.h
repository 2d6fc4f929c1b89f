#pragma once
// A pop-up menu that a screen reader reads by what it chooses ("Print font"), with the chosen entry as its
// value. Qt's own reading on Linux gives a pop-up its chosen entry as its name, and one with no entry chosen
// no name at all.
#include <QString>

class QComboBox;

// Gives `popup` that name. Called before a screen reader first reads the pop-up, as its reading is made then.
void setPopupName(QComboBox& popup, const QString& name);
