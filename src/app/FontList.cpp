#include "app/FontList.h"

#include "platform/system/Services.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace fontlist {
namespace {

QString utf8(const FcChar8* s) {
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

// Values of a multi-valued name property, keeping only the English ones when the font names a language
// for them (fontconfig lists every translation of a family).
QStringList names(FcPattern* pattern, const char* object, const char* langObject) {
    QStringList all, english;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i) {
        all << utf8(value);
        FcChar8* lang = nullptr;
        if (FcPatternGetString(pattern, langObject, i, &lang) != FcResultMatch ||
            utf8(lang).startsWith(QLatin1String("en")))
            english << utf8(value);
    }
    return english.isEmpty() ? all : english;
}

// The font's revision (a 16.16 number) written the way version names read, "Version 2.37".
QString versionName(FcPattern* pattern) {
    int revision = 0;
    if (FcPatternGetInteger(pattern, FC_FONTVERSION, 0, &revision) != FcResultMatch) return {};
    QString number = QString::number(revision / 65536.0, 'f', 3);
    while (number.endsWith(QLatin1Char('0')) && !number.endsWith(QLatin1String(".0")))
        number.chop(1);
    return QStringLiteral("Version ") + number;
}

bool isCounted(const QString& text, int pos) { // positions from 1
    if (pos < 1 || pos > text.size()) return false;
    const QChar c = text.at(pos - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The leading decimal number of a text (digits with at most one point), 0 when there is none.
double leadingNumber(const QString& text) {
    int end = 0;
    bool point = false;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (c.isDigit() && c.unicode() < 128) {
            ++end;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            ++end;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

QVector<FontNames> installedFonts() {
    struct Face {
        QString file;
        int index = 0;
        FontNames font;
    };
    std::vector<Face> faces;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FONTVERSION, FC_FILE, FC_INDEX,
                         nullptr),
        &FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
        FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
    if (!set) return {};
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        Face face;
        FcChar8* file = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch) face.file = utf8(file);
        FcPatternGetInteger(p, FC_INDEX, 0, &face.index);
        // The order of a font's naming table: families, then styles, then the version.
        for (const QString& n : names(p, FC_FAMILY, FC_FAMILYLANG))
            face.font.names.append({Family, n});
        for (const QString& n : names(p, FC_STYLE, FC_STYLELANG))
            face.font.names.append({Style, n});
        if (const QString v = versionName(p); !v.isEmpty()) face.font.names.append({Version, v});
        faces.push_back(std::move(face));
    }
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
        return a.file != b.file ? a.file < b.file : a.index < b.index;
    });
    QVector<FontNames> fonts;
    fonts.reserve(static_cast<int>(faces.size()));
    for (Face& face : faces) {
        face.font.id = fonts.size() + 1;
        fonts.append(std::move(face.font));
    }
    return fonts;
}

double extractversion(const QString& text) {
    const int length = static_cast<int>(text.size());
    const int d = static_cast<int>(text.indexOf(QLatin1Char('.'))) + 1; // 0 when there is none
    int l = d - 1;
    while (isCounted(text, l) && l >= 1)
        --l;
    int r = d + 1;
    while (isCounted(text, r) && r < length)
        ++r;
    const int from = std::max(l + 1, 1);
    if (r < from) return 0.0;
    return leadingNumber(text.mid(from - 1, r - from + 1));
}

void createFontDatabase(Database& dbfont) {
    createFontDatabase(dbfont, installedFonts());
}

void createFontDatabase(Database& dbfont, const QVector<FontNames>& fonts) {
    if (!dbfont.openInMemory()) {
        showAlert(QLatin1String(kConnectErrorPrefix) + dbfont.errorMessage());
        return;
    }
    dbfont.execute(QLatin1String(kCreateTable));
    for (const FontNames& font : fonts) {
        std::optional<QString> family, style;
        std::optional<double> version;
        for (const NameRecord& record : font.names) {
            if (record.code == Family) {
                // Hidden system fonts start their family with "." or "#": they get no family.
                if (record.name.startsWith(QLatin1Char('#')) || record.name.startsWith(QLatin1Char('.')))
                    break;
                family = record.name;
            } else if (record.code == Style) {
                style = record.name;
            } else if (record.code == Version) {
                version = extractversion(record.name);
                break;
            }
            services::yieldToEventLoop();
        }
        DatabaseRecord row;
        row.integerColumn(QStringLiteral("id"), font.id);
        if (family) row.column(QStringLiteral("family"), *family);
        if (version) row.realColumn(QStringLiteral("version"), *version);
        if (style) row.column(QStringLiteral("style"), *style);
        // A failed insert (two fonts with one id) is skipped silently; the rest of the list still goes in.
        dbfont.insertRecord(QStringLiteral("fontlist"), row);
        dbfont.commit();
        services::yieldToEventLoop();
    }
}

QStringList fontFamilies(Database& dbfont) {
    QStringList families;
    auto rs = dbfont.select(QStringLiteral("SELECT family FROM fontlist ORDER BY UPPER(family) ASC"));
    if (!rs) return families;
    QString previous;
    for (; !rs->eof(); rs->moveNext()) {
        const QString family = rs->text(1);
        if (family == previous) continue;
        families << family;
        previous = family;
    }
    return families;
}

std::optional<PrintFont> printFont(Database& dbfont, const QString& family) {
    auto rs = dbfont.select(
        QStringLiteral("SELECT id, style FROM fontlist WHERE family = ?1 ORDER BY version DESC"), {family});
    if (!rs || rs->eof()) return std::nullopt;
    return PrintFont{rs->value(1).toLongLong(), rs->text(2)};
}

} // namespace fontlist
