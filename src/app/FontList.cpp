#include "app/FontList.h"

#include "platform/text/FontFaces.h"

namespace fontlist {

QVector<FontNames> installedFonts() {
    // The faces and their ids come from the text layer, so that a font chosen here is the font printed.
    QVector<FontNames> fonts;
    for (const fontfaces::FontFace& face : fontfaces::installedFaces()) {
        // The order of a font's naming table: families, then styles, then the version.
        FontNames font{face.id, {}};
        for (const QString& n : face.families)
            font.names.append({Family, n});
        for (const QString& n : face.styles)
            font.names.append({Style, n});
        if (!face.version.isEmpty()) font.names.append({Version, face.version});
        font.weight = face.openTypeWeight();
        font.italic = face.slanted();
        fonts.append(std::move(font));
    }
    return fonts;
}

void createFontDatabase(Database& dbfont) {
    createFontDatabase(dbfont, installedFonts());
}

} // namespace fontlist
