#include "app/FontList.h"
#include "platform/text/FontFaces.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

using namespace fontlist;

namespace {

struct Row {
    qint64 id;
    QString family; // "<null>" for NULL
    QString version;
    QString style;
    QString weight = "<null>";
    QString italic = "<null>";
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.id << "|" << qPrintable(r.family) << "|" << qPrintable(r.version) << "|"
              << qPrintable(r.style) << "|" << qPrintable(r.weight) << "|" << qPrintable(r.italic);
}

QVector<Row> rows(Database& db) {
    QVector<Row> out;
    auto rs = db.select(
        QStringLiteral("SELECT id, family, version, style, weight, italic FROM fontlist ORDER BY rowid"));
    EXPECT_TRUE(rs) << qPrintable(db.lastError());
    if (!rs) return out;
    auto field = [&rs](int pos) { return rs->isNull(pos) ? QStringLiteral("<null>") : rs->text(pos); };
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->value(1).toLongLong(), field(2), field(3), field(4), field(5), field(6)});
    return out;
}

FontNames font(qint64 id, std::initializer_list<NameRecord> names) {
    return {id, QVector<NameRecord>(names)};
}

// A face of version 1.0 with the weight and slant the system gives it.
FontNames face(qint64 id, const char* family, const char* style, int weight, bool italic = false) {
    return {id, {{Family, family}, {Style, style}, {Version, "1.0"}}, weight, italic};
}

} // namespace

TEST(FontList, ExtractVersionTakesTheNumberAroundTheFirstPoint) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"Version 2.15 x", 2.15},
        {"2.0", 2.0},
        {"Version 1.10", 1.1},
        {"Version 3", 0.0},
        {"12 build", 12.0},
        {"1.2.3", 1.2},
        {"", 0.0},
        {".", 0.0},
        {"v.5", 0.5},
        {"Version 2.37", 2.37},
        {"ab 7.25;hotconv", 7.25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(extractversion(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(FontList, RowsFollowTheNameRecordsOfEachFont) {
    ServiceDoubles doubles;
    const QVector<FontNames> fonts = {
        font(10, {{Family, "Alpha"}, {Style, "Regular"}, {Version, "Version 1.0"}}),
        // A later family or style replaces an earlier one; other codes are ignored.
        font(11,
             {{Family, "Beta Old"}, {4, "Beta Full"}, {Family, "Beta"}, {Style, "Book"}, {Style, "Bold"}}),
        // A hidden family ends the scan: no family, and nothing after it is read.
        font(12, {{Style, "Italic"}, {Family, ".Hidden"}, {Version, "Version 9.0"}}),
        font(13, {{Family, "#Private"}, {Style, "Bold"}}),
        // The version ends the scan, so a style after it is not read.
        font(14, {{Family, "Gamma"}, {Version, "Version 2.5"}, {Style, "Bold"}}),
        font(15, {}),
        // A second font with one id is skipped without a word; the next font still goes in.
        font(15, {{Family, "Dup"}}),
        font(16, {{Family, "Delta"}}),
        // The weight and slant go in as the system gives them.
        {17, {{Family, "Epsilon"}, {Style, "Light Italic"}}, 300, true},
        {18, {{Family, "Epsilon"}}, 700, false},
    };
    Database db;
    createFontDatabase(db, fonts);
    const QVector<Row> expected = {
        {10, "Alpha", "1", "Regular"},
        {11, "Beta", "<null>", "Bold"},
        {12, "<null>", "<null>", "Italic"},
        {13, "<null>", "<null>", "<null>"},
        {14, "Gamma", "2.5", "<null>"},
        {15, "<null>", "<null>", "<null>"},
        {16, "Delta", "<null>", "<null>"},
        {17, "Epsilon", "<null>", "Light Italic", "300", "1"},
        {18, "Epsilon", "<null>", "<null>", "700", "0"},
    };
    EXPECT_EQ(rows(db), expected);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST(FontList, NoFontsLeaveAnEmptyTable) {
    Database db;
    createFontDatabase(db, {});
    EXPECT_TRUE(rows(db).isEmpty());
    EXPECT_TRUE(fontFamilies(db).isEmpty());
}

TEST(FontList, ReadersListFamiliesOnceAndPickTheHighestVersion) {
    Database db;
    createFontDatabase(db, {
                               font(1, {{Style, "Orphan"}}), // no family: sorts first, never listed
                               font(2, {{Family, "serif"}, {Style, "Low"}, {Version, "1.0"}}),
                               font(3, {{Family, "Sans"}, {Style, "Book"}}),
                               font(4, {{Family, "Serif"}, {Style, "Old"}, {Version, "Version 1.0"}}),
                               font(5, {{Family, "Serif"}, {Style, "New"}, {Version, "Version 2.5"}}),
                               font(6, {{Family, "O'Brien"}, {Style, "Quoted"}}),
                               font(7, {{Family, "Sans"}, {Style, "Bold"}}),
                           });
    // Sorted without regard to case; "serif" and "Serif" differ, so both are listed.
    const QStringList families = fontFamilies(db);
    EXPECT_EQ(families.size(), 4);
    EXPECT_EQ(families.mid(0, 2), (QStringList{"O'Brien", "Sans"}));
    EXPECT_TRUE(families.contains("serif") && families.contains("Serif"));

    const auto serif = printFont(db, "Serif");
    ASSERT_TRUE(serif);
    EXPECT_EQ(serif->id, 5);
    EXPECT_EQ(serif->style, "New");
    const auto quoted = printFont(db, "O'Brien");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->style, "Quoted");
    EXPECT_FALSE(printFont(db, "Georgia"));
}

// A family's faces share one version: the print font is its regular face wherever the list has put it, so
// that the booklet's plain text is not drawn bold or slanted. Where the list knows the faces' weights, a
// family without a regular face gives its upright face nearest regular, the lighter at an equal distance; a
// face the list knows no weight of is judged by its name.
TEST(FontList, AmongFacesOfOneVersionThePrintFontIsTheRegularOne) {
    struct Case {
        const char* family;
        const char* style; // the face chosen
    };
    Database db;
    createFontDatabase(
        db, {
                font(1, {{Family, "Serif"}, {Style, "Bold"}, {Version, "2.1"}}),
                font(2, {{Family, "Serif"}, {Style, "Bold Italic"}, {Version, "2.1"}}),
                font(3, {{Family, "Serif"}, {Style, "Regular"}, {Version, "2.1"}}),
                font(4, {{Family, "Serif"}, {Style, "Italic"}, {Version, "2.1"}}),
                font(5, {{Family, "Old"}, {Style, "Bold"}, {Version, "3.0"}}), // a newer version goes first
                font(6, {{Family, "Old"}, {Style, "Regular"}, {Version, "2.0"}}),
                font(7, {{Family, "Book"}, {Style, "Oblique"}, {Version, "1.0"}}),
                font(8, {{Family, "Book"}, {Style, "book"}, {Version, "1.0"}}),
                font(9, {{Family, "Cond"}, {Style, "Condensed Bold"}, {Version, "1.0"}}),
                font(10, {{Family, "Cond"}, {Style, "Condensed"}, {Version, "1.0"}}),
                font(11, {{Family, "Cond"}, {Style, "Condensed Oblique"}, {Version, "1.0"}}),
                font(12, {{Family, "Heavy"}, {Style, "Bold"}, {Version, "1.0"}}),
                font(13, {{Family, "Heavy"}, {Style, "Black Italic"}, {Version, "1.0"}}),
                font(14, {{Family, "Roman"}, {Style, "Semibold"}, {Version, "1.0"}}),
                font(15, {{Family, "Roman"}, {Style, "Roman"}, {Version, "1.0"}}),
                font(16, {{Family, "Roman"}, {Style, "Normal"}, {Version, "1.0"}}),
                // No regular face: Light rather than Demi, whatever the order of the list.
                face(20, "URW Bookman", "Demi", 600),
                face(21, "URW Bookman", "Demi Italic", 600, true),
                face(22, "URW Bookman", "Light", 300),
                face(23, "URW Bookman", "Light Italic", 300, true),
                face(24, "Medium", "Bold", 700),
                face(25, "Medium", "Medium", 500),
                // As far from regular on either side: the lighter.
                face(26, "Even", "Medium", 500),
                face(27, "Even", "Light", 300),
                face(28, "Far", "Black", 900),
                face(29, "Far", "ExtraLight", 200),
                // A slanted face never wins over an upright one, nearer regular or named as it may be.
                face(30, "Slanted", "Kursiv", 400, true),
                face(31, "Slanted", "Fett", 700),
                face(32, "Slanted", "Regular Oblique", 400, true),
                // The weight decides before the name; at one weight the regular name goes first.
                face(33, "Weighed", "Book", 380),
                face(34, "Weighed", "Condensed", 400),
                face(35, "Weighed", "Regular", 400),
                face(36, "Weighed", "Medium", 500),
                face(37, "Weighed", "Italic", 400, true),
            });
    const Case cases[] = {{"Serif", "Regular"},     {"Old", "Bold"},      {"Book", "book"},
                          {"Cond", "Condensed"},    {"Heavy", "Bold"},    {"Roman", "Roman"},
                          {"URW Bookman", "Light"}, {"Medium", "Medium"}, {"Even", "Light"},
                          {"Far", "ExtraLight"},    {"Slanted", "Fett"},  {"Weighed", "Regular"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const auto chosen = printFont(db, c.family);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->style.toStdString(), c.style);
    }

    // The installed Liberation Serif, whose four faces share a version, as Preferences > Printing offers it.
    Database installed;
    createFontDatabase(installed);
    const auto liberation = printFont(installed, "Liberation Serif");
    ASSERT_TRUE(liberation);
    EXPECT_EQ(liberation->style, "Regular");
    EXPECT_EQ(fontfaces::faceById(liberation->id)->styles.value(0), "Regular");
}

TEST(FontList, ReadersOfADatabaseWithoutTheTableSeeNoFonts) {
    ServiceDoubles doubles;
    Database db;
    ASSERT_TRUE(db.openInMemory());
    EXPECT_TRUE(fontFamilies(db).isEmpty());
    EXPECT_FALSE(printFont(db, "Serif"));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST(FontList, InstalledFontsGiveOneRowEachWithTheirNames) {
    ServiceDoubles doubles;
    // FcFontList leaves the pattern and the object set to the caller.
    FcPattern* anyFont = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(nullptr, anyFont, fields);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(anyFont);
    ASSERT_TRUE(set);
    const int installed = set->nfont;
    FcFontSetDestroy(set);

    Database db;
    createFontDatabase(db);
    const QVector<Row> all = rows(db);
    EXPECT_EQ(all.size(), installed);
    QSet<qint64> ids;
    for (const Row& r : all)
        ids.insert(r.id);
    EXPECT_EQ(ids.size(), all.size());

    // DejaVu is installed with the build's packages: each of its faces is a row of its own.
    auto count = [&db](const QString& family) {
        auto rs = db.select("SELECT COUNT(*) FROM fontlist WHERE family = ?1", {family});
        return rs ? rs->integer(1) : -1;
    };
    EXPECT_GE(count("DejaVu Sans"), 4);
    EXPECT_GE(count("DejaVu Serif"), 2);
    auto rs = db.select("SELECT version FROM fontlist WHERE family = 'DejaVu Sans' AND style = 'Book'");
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_GT(rs->value(1).toDouble(), 2.0);
    EXPECT_TRUE(fontFamilies(db).contains("DejaVu Sans Mono"));
    // Each face's weight and slant, as fontconfig gives them, on OpenType's scale.
    auto weighed = db.select("SELECT style, weight, italic FROM fontlist WHERE family = 'Liberation Serif' "
                             "ORDER BY style");
    QStringList faces;
    for (; weighed && !weighed->eof(); weighed->moveNext())
        faces << QStringList{weighed->text(1), weighed->text(2), weighed->text(3)}.join('/');
    EXPECT_EQ(faces, (QStringList{"Bold/700/0", "Bold Italic/700/1", "Italic/400/1", "Regular/400/0"}));
    EXPECT_TRUE(printFont(db, "DejaVu Sans"));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST(FontFaces, IdsAreThoseOfTheApplicationsFontList) {
    ServiceDoubles doubles;
    Database db;
    fontlist::createFontDatabase(db);
    const QVector<fontfaces::FontFace>& faces = fontfaces::installedFaces();
    ASSERT_FALSE(faces.isEmpty());
    auto rs = db.select(QStringLiteral("SELECT id, family, style FROM fontlist ORDER BY id"));
    ASSERT_TRUE(rs);
    int rows = 0;
    for (; !rs->eof(); rs->moveNext(), ++rows) {
        const auto face = fontfaces::faceById(rs->value(1).toLongLong());
        ASSERT_TRUE(face);
        EXPECT_EQ(rs->text(2), face->families.value(face->families.size() - 1));
        EXPECT_EQ(rs->text(3), face->styles.value(face->styles.size() - 1));
    }
    EXPECT_EQ(rows, faces.size());
    EXPECT_FALSE(fontfaces::faceById(0));
    EXPECT_FALSE(fontfaces::faceById(faces.size() + 1));

    // The font list's choice for a family is a face the text layer draws.
    const auto chosen = fontlist::printFont(db, QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(fontfaces::faceById(chosen->id)->families.contains("DejaVu Sans"));
}
