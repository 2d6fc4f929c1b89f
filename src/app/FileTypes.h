#pragma once
// The seven file types the program declares at start-up. Nothing asks for them afterwards; they are kept
// so that the declarations stay in one place.
#include <QString>
#include <QVector>

struct FileType {
    QString name;
    QString extensions; // as declared: ";" separated (the JPEG pair by "; ")
    QString macType;
    QString macCreator;
};

namespace FileTypes {

// Declares the seven types, in their fixed order (text, any file, QuickTime video, XML, JPEG, PNG, PICT).
void initialize();
// Forgets them (process end).
void release();
// The declared types, empty before initialize().
const QVector<FileType>& declared();

} // namespace FileTypes
