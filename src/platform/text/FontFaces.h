#pragma once
// The installed font faces as fontconfig lists them, each with the id that the application's font list gives
// it, and the lookups that printing needs: by id, by family and style, and by a font's name.
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace fontfaces {

struct FontFace {
    qint64 id = 0; // from 1, in the order of the list
    QString file;
    int index = 0; // face within the file
    // Name records as the face gives them; the English ones only when the face names a language for them.
    QStringList families;
    QStringList styles;
    QString fullName;
    QString postscriptName;
    QString version; // "Version 2.37"; empty when the face gives none
    int weight = -1; // fontconfig's weight (-1 when it gives none, as for a variable font's range) and slant
    int slant = 0;

    // The weight on OpenType's scale (400 regular, 700 bold); nothing when fontconfig gives none.
    std::optional<int> openTypeWeight() const;
    bool slanted() const; // italic or oblique

    // The face as Qt's font database knows it, at `size` points on a 72 dpi device. `bold` asks for the bold
    // face of the family (or a synthetic bold when it has none).
    QFont qfont(double size, bool bold = false) const;
    bool operator==(const FontFace& other) const { return id == other.id && file == other.file; }
};

// Every installed face, ordered by file and then face index; ids count from 1 in that order. Read once and
// kept: fonts installed while the program runs are seen at its next start.
const QVector<FontFace>& installedFaces();

std::optional<FontFace> faceById(qint64 id);

// The face fontconfig chooses for a family and an optional style, with its substitutions: a family that is
// not installed gets the installed family fontconfig puts in its place (a metric-compatible one where there
// is one). The names are handed to fontconfig as values, never parsed as a pattern. Nothing only when no font
// is installed at all.
std::optional<FontFace> matchFace(const QString& family, const QString& style = {});

// A face found by its name the way a font is named on a page: a full name ("Arial Bold") or PostScript name
// first, then a family with a trailing style word, then a family through substitution.
std::optional<FontFace> faceByName(const QString& name);

// The face a text gets when its style names none.
std::optional<FontFace> defaultFace();

} // namespace fontfaces
