/*
 * Lists the installed faces through fontconfig once, sorts them by file and face index, and
 * numbers them from 1, keeping a map from (file, index) to id. Matching runs fontconfig's
 * substitution and match on a pattern, then maps the chosen file back to the list, so every face
 * returned is a copy of a list entry with its id. Name lookups try full and PostScript names, then
 * a family with a trailing style word split off, then plain family matching. qfont() turns a face
 * into a QFont, asking once per id whether Qt knows the face by its style name.
 */
#include "platform/text/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include <QHash>
#include <QRawFont>
#include <algorithm>
#include <memory>

namespace fontfaces {
namespace {

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

QString utf8(const FcChar8* s) {
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

QByteArray fcText(const QString& s) {
    return s.toUtf8();
}

// The pointer stays valid only while `bytes` lives, which is why matchFace keeps the converted
// names in locals.
const FcChar8* fcChars(const QByteArray& bytes) {
    return reinterpret_cast<const FcChar8*>(bytes.constData());
}

// Values of a multi-valued name property, keeping only the English ones when the font names a language
// for them (fontconfig lists every translation of a family).
QStringList names(FcPattern* pattern, const char* object, const char* langObject) {
    QStringList all, english;
    FcChar8* value = nullptr;
    // Values are read by index until fontconfig reports no more; the language at the same index
    // belongs to the same value.
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i) {
        all << utf8(value);
        FcChar8* lang = nullptr;
        // A value with no language, or any value when `langObject` is null, counts as English;
        // "en-us" qualifies through the prefix.
        if (!langObject || FcPatternGetString(pattern, langObject, i, &lang) != FcResultMatch ||
            utf8(lang).startsWith(QLatin1String("en")))
            english << utf8(value);
    }
    // When no value is English (a family listed only in Japanese, say), every value is kept.
    return english.isEmpty() ? all : english;
}

QString firstString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch ? utf8(value) : QString();
}

// The font's revision (a 16.16 number) written the way version names read, "Version 2.37".
QString versionName(FcPattern* pattern) {
    int revision = 0;
    if (FcPatternGetInteger(pattern, FC_FONTVERSION, 0, &revision) != FcResultMatch) return {};
    // For example, 155648 / 65536 gives "2.375", which is kept; 131072 gives "2.000", which is
    // trimmed to "2.0" and no further.
    QString number = QString::number(revision / 65536.0, 'f', 3);
    while (number.endsWith(QLatin1Char('0')) && !number.endsWith(QLatin1String(".0")))
        number.chop(1);
    return QStringLiteral("Version ") + number;
}

struct FaceList {
    QVector<FontFace> faces;
    QHash<QPair<QString, int>, qint64> idByFile;
};

FaceList readFaces() {
    FaceList list;
    PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME, FC_FULLNAMELANG,
                         FC_POSTSCRIPT_NAME, FC_FONTVERSION, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr),
        &FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
        FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
    // With no list from fontconfig, no faces are given and no ids are handed out.
    if (!set) return list;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FontFace face;
        face.file = firstString(p, FC_FILE);
        FcPatternGetInteger(p, FC_INDEX, 0, &face.index);
        face.families = names(p, FC_FAMILY, FC_FAMILYLANG);
        face.styles = names(p, FC_STYLE, FC_STYLELANG);
        face.fullName = names(p, FC_FULLNAME, FC_FULLNAMELANG).value(0);
        face.postscriptName = firstString(p, FC_POSTSCRIPT_NAME);
        face.version = versionName(p);
        // A missing weight is stored as -1, so openTypeWeight() gives nothing for that face.
        if (FcPatternGetInteger(p, FC_WEIGHT, 0, &face.weight) != FcResultMatch) face.weight = -1;
        FcPatternGetInteger(p, FC_SLANT, 0, &face.slant);
        list.faces.append(std::move(face));
    }
    // Ids depend on this order, and the stable sort keeps fontconfig's order among equal keys.
    std::stable_sort(list.faces.begin(), list.faces.end(), [](const FontFace& a, const FontFace& b) {
        return a.file != b.file ? a.file < b.file : a.index < b.index;
    });
    for (qsizetype k = 0; k < list.faces.size(); ++k) {
        // The id is the position plus 1, so faceById can index the list directly; for a repeated
        // (file, index), the map keeps the last id.
        list.faces[k].id = k + 1;
        list.idByFile.insert({list.faces[k].file, list.faces[k].index}, k + 1);
    }
    return list;
}

const FaceList& faceList() {
    static const FaceList list = readFaces();
    return list;
}

std::optional<FontFace> matched(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern, &result), &FcPatternDestroy);
    if (!match) return std::nullopt;
    const QString file = firstString(match.get(), FC_FILE);
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // A match that is missing from the list (a font installed after the list was read) yields
    // nothing.
    const auto id = faceList().idByFile.constFind({file, index});
    if (id == faceList().idByFile.constEnd()) return std::nullopt;
    return faceList().faces.at(*id - 1);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Style words that may end a font's name ("Arial Bold"), longest first.
const QStringList& styleWords() {
    // Longest first, so "Arial Bold Italic" loses "Bold Italic" and not only "Italic".
    static const QStringList words = {QStringLiteral("Bold Italic"), QStringLiteral("Bold Oblique"),
                                      QStringLiteral("Italic"),      QStringLiteral("Oblique"),
                                      QStringLiteral("Bold"),        QStringLiteral("Regular")};
    return words;
}

} // namespace

QFont FontFace::qfont(double size, bool bold) const {
    QFont font;
    font.setFamilies({families.value(0)});
    // Qt knows most faces by their style name; a few by weight and slant only. Which one holds is asked once
    // per face.
    static QHash<qint64, bool> byStyleName;
    auto known = byStyleName.constFind(id);
    if (known == byStyleName.constEnd()) {
        QFont probe = font;
        probe.setStyleName(styles.value(0));
        // The probe counts as known when Qt's resolved raw font reports the same style name back.
        known = byStyleName.insert(id, QRawFont::fromFont(probe).styleName() == styles.value(0));
    }
    if (!bold && *known) {
        font.setStyleName(styles.value(0));
    } else {
        // With no weight from fontconfig the face is treated as regular (400), and weights are
        // kept within 100 to 900.
        const int openType = openTypeWeight().value_or(QFont::Normal);
        font.setWeight(bold ? QFont::Bold : static_cast<QFont::Weight>(std::clamp(openType, 100, 900)));
        font.setItalic(slanted());
    }
    // A size of zero or less is replaced by a tiny positive one, so the font always keeps an
    // explicit point size.
    font.setPointSizeF(size > 0 ? size : 0.01);
    // The measures must not depend on the device: the pages are measured on one and drawn on another.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

std::optional<int> FontFace::openTypeWeight() const {
    // A missing weight, or a negative conversion result, counts as no weight.
    const int openType = weight < 0 ? -1 : FcWeightToOpenType(weight);
    if (openType < 0) return std::nullopt;
    return openType;
}

bool FontFace::slanted() const {
    return slant != FC_SLANT_ROMAN;
}

const QVector<FontFace>& installedFaces() {
    return faceList().faces;
}

std::optional<FontFace> faceById(qint64 id) {
    const QVector<FontFace>& faces = installedFaces();
    // Ids outside 1 to the list's size give nothing, including the unset id 0.
    if (id < 1 || id > faces.size()) return std::nullopt;
    return faces.at(id - 1);
}

std::optional<FontFace> matchFace(const QString& family, const QString& style) {
    PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
    const QByteArray familyText = fcText(family);
    const QByteArray styleText = fcText(style);
    // An empty family or style is left out, so fontconfig's defaults decide it.
    if (!family.isEmpty()) FcPatternAddString(pattern.get(), FC_FAMILY, fcChars(familyText));
    if (!style.isEmpty()) FcPatternAddString(pattern.get(), FC_STYLE, fcChars(styleText));
    return matched(pattern.get());
}

std::optional<FontFace> faceByName(const QString& name) {
    const QString wanted = name.trimmed();
    // An empty name skips the exact-name pass.
    for (const FontFace& face : installedFaces())
        if (!wanted.isEmpty() && (sameName(face.fullName, wanted) || sameName(face.postscriptName, wanted)))
            return face;
    // A name that is itself an installed family is never split, so a family really called "Foo
    // Bold" stays whole.
    const bool isFamily =
        std::any_of(installedFaces().begin(), installedFaces().end(), [&](const FontFace& f) {
            return std::any_of(f.families.begin(), f.families.end(),
                               [&](const QString& family) { return sameName(family, wanted); });
        });
    if (!isFamily) {
        for (const QString& word : styleWords()) {
            // A family must come before the space: "Bold" alone is not split, while "Arial Bold"
            // becomes matchFace("Arial", "Bold").
            if (wanted.size() > word.size() + 1 &&
                wanted.endsWith(QLatin1Char(' ') + word, Qt::CaseInsensitive))
                return matchFace(wanted.left(wanted.size() - word.size() - 1).trimmed(), word);
        }
    }
    // Also reached for an empty name, which leaves the choice to fontconfig's defaults.
    return matchFace(wanted);
}

std::optional<FontFace> defaultFace() {
    static const std::optional<FontFace> face = matchFace(QStringLiteral("sans-serif"));
    return face;
}

} // namespace fontfaces
