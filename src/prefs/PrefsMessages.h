#pragma once
#include <QString>

// The preferences' own texts: the file's name, its element names and the values it writes, shared by the code
// and its tests.
namespace prefsmsg {

inline const QString kFileName = QStringLiteral("Quillmarch Preferences");
// Where a preferences file that could not be read is kept, so the next save does not lose it.
inline const QString kBadFileName = QStringLiteral("Quillmarch Preferences.bad");
// A preferences file is a few kilobytes; a larger one is not the program's and is not read.
inline constexpr qint64 kMaxFileSize = qint64{1024} * 1024;

// Stored page texts and the print font when nothing else is known.
inline const QString kNone = QStringLiteral("none");
inline const QString kDefaultPrintFont = QStringLiteral("Georgia");

inline const QString kSaveFailed =
    QStringLiteral("Quillmarch could not save your preferences. Your settings are kept until the next save.");

// Element names, all lower case as written; the reader ignores letter case.
namespace el {
inline const QString plist = QStringLiteral("plist");
inline const QString dict = QStringLiteral("dict");
inline const QString printlogo = QStringLiteral("printlogo");
inline const QString printcolor = QStringLiteral("printcolor");
inline const QString printgrid = QStringLiteral("printgrid");
inline const QString printmultisteps = QStringLiteral("printmultisteps");
inline const QString printfontstyle = QStringLiteral("printfontstyle");
inline const QString pageformat = QStringLiteral("pageformat");
inline const QString printsettings = QStringLiteral("printsettings");
inline const QString pagesetupsettings = QStringLiteral("pagesetupsettings");
inline const QString currentcat = QStringLiteral("currentcat");
inline const QString winwidth = QStringLiteral("winwidth");
inline const QString winheight = QStringLiteral("winheight");
inline const QString winleft = QStringLiteral("winleft");
inline const QString wintop = QStringLiteral("wintop");
inline const QString winsplit2p = QStringLiteral("winsplit2p");
inline const QString winsplit2 = QStringLiteral("winsplit2");
inline const QString winsplit3 = QStringLiteral("winsplit3");
inline const QString gridwidth = QStringLiteral("gridwidth");
inline const QString gridheight = QStringLiteral("gridheight");
inline const QString viewdone = QStringLiteral("viewdone");
inline const QString deletegoals = QStringLiteral("deletegoals");
inline const QString deletegoalsafter = QStringLiteral("deletegoalsafter");
inline const QString soundfx = QStringLiteral("soundfx");
inline const QString gridmemory = QStringLiteral("gridmemory");
inline const QString gridPrefix = QStringLiteral("grid"); // grid1 ... grid9
inline const QString tooltips = QStringLiteral("tooltips");
} // namespace el

} // namespace prefsmsg
