// Page format and print settings: the stored texts through the preferences file, "none", unreadable texts,
// clamping, the booklet page geometry, and the dialogs behind their seam.
#include "platform/print/PageFormat.h"
#include "platform/print/PrintDialogs.h"
#include "prefs/QMpreferences.h"
#include "support/Doubles.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using printformat::PageFormat;
using printformat::PrintSettings;

namespace {

// The paper is stored upright, at 595 by 842, with landscape as a separate flag. The four margins
// all differ and two are fractional, so a turned size or a swapped or rounded side breaks an
// equality below.
PageFormat a4Landscape() {
    PageFormat f;
    f.paperName = QStringLiteral("A4");
    f.paper = QSizeF(595, 842);
    f.landscape = true;
    f.margins = QMarginsF(12.5, 14, 13.25, 30);
    return f;
}

// Preferences written to a temporary folder and read back into a new object.
class PrefsRoundTrip : public ::testing::Test {
protected:
    QTemporaryDir temp;
    ServiceDoubles doubles;
    void SetUp() override {
        PrefsHooks& h = prefsHooks();
        // The hook captures this, so it points into the fixture's own temporary folder and never
        // at the user's preferences.
        h.preferencesFolder = [this] { return temp.path(); };
        h.mainWindowVisible = [] { return true; };
    }
    // The hooks go back to their defaults here because the folder hook captures this and would
    // dangle once the fixture is destroyed.
    void TearDown() override { prefsHooks() = PrefsHooks{}; }
    // The texts go through a saved object, and a second object opened afresh is returned, so what
    // the test sees comes from the file and not from memory. A failed save is recorded, but the
    // read still happens.
    QMpreferences saveAndRead(const QString& pageformat, const QString& printsettings) {
        QMpreferences p;
        p.openprefs();
        p.pageformat = pageformat;
        p.printsettings = printsettings;
        EXPECT_TRUE(p.saveprefs());
        QMpreferences read;
        read.openprefs();
        return read;
    }
};

} // namespace

TEST_F(PrefsRoundTrip, FormatAndSettingsComeBackFromThePreferencesFile) {
    PageFormat format = a4Landscape();
    // The name carries markup characters, quotes, a newline and a non-ASCII letter, and it must
    // still compare equal after the round trip.
    format.paperName = QStringLiteral("Odd <&> \"paper\"\nname é");
    PrintSettings settings;
    settings.printer = QStringLiteral("Office_Laser");
    settings.copies = 3;
    // The path holds spaces, an ampersand, a CR LF pair and single quotes, all of which must
    // survive the file unchanged.
    settings.outputFile = QStringLiteral("/tmp/a folder/booklet & co\r\n'x'.pdf");

    const QMpreferences read = saveAndRead(format.toText(), settings.toText());
    EXPECT_EQ(PageFormat::fromText(read.pageformat), format);
    EXPECT_EQ(PrintSettings::fromText(read.printsettings), settings);

    // Unset stays "none", and "none" reads as unset.
    const QMpreferences unset = saveAndRead(printformat::kNone, QString());
    EXPECT_EQ(unset.pageformat, printformat::kNone);
    EXPECT_EQ(unset.printsettings, printformat::kNone);
    EXPECT_FALSE(PageFormat::fromText(unset.pageformat));
    EXPECT_FALSE(PrintSettings::fromText(unset.printsettings));
}

TEST(PageFormatText, UnreadableTextsCountAsUnset) {
    const QString good = a4Landscape().toText();
    // The untouched text must parse, so each failure below is caused by its one edit alone.
    ASSERT_TRUE(PageFormat::fromText(good));
    // The copy is returned with every occurrence replaced. The CR LF case therefore changes every
    // line end, and the margin cases rely on " 30\n" occurring once.
    const auto with = [&good](const QString& from, const QString& to) {
        QString t = good;
        t.replace(from, to);
        return t;
    };
    const struct {
        const char* why;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"none", QStringLiteral("none")},
        {"another program's data",
         QStringLiteral("<?xml version=\"1.0\"?><dict><key>PMPPDPaperCodeName</key>")},
        {"a later version", with("page format 1", "page format 2")},
        {"print settings instead", PrintSettings().toText()},
        {"a number with a unit", with("paper 595", "paper 595pt")},
        {"not a number", with("paper 595", "paper NaN")},
        {"infinite", with("paper 595", "paper inf")},
        {"a comma", with("paper 595", "paper 595,5")},
        {"two spaces", with("paper 595", "paper  595")},
        {"missing margin", with(" 30\n", "\n")},
        {"extra margin", with(" 30\n", " 30 4\n")},
        {"unknown orientation", with("landscape", "sideways")},
        {"a line missing", with("orientation landscape\nmargins", "margins")},
        {"an unknown key", good + QStringLiteral("colour red\n")},
        {"a name with a raw space", with(" A4", " A 4")},
        {"windows line ends", with("\n", "\r\n")},
    };
    // The why text is streamed with each failure, so a regression names its case.
    for (const auto& c : cases)
        EXPECT_FALSE(PageFormat::fromText(c.text)) << c.why;

    // The same strictness holds for print settings. Copies must be a whole number with a value, a
    // printer name may not contain a raw space, the key must be file, the version must be 1, and a
    // page-format text is refused.
    const QString settings = PrintSettings().toText();
    ASSERT_TRUE(PrintSettings::fromText(settings));
    const auto changed = [&settings](const QString& from, const QString& to) {
        QString t = settings;
        t.replace(from, to);
        return t;
    };
    for (const QString& text :
         {changed("copies 1", "copies 2.5"), changed("copies 1", "copies two"), changed("copies 1", "copies"),
          changed("printer ", "printer x y"), changed("file ", "path "), changed("settings 1", "settings 9"),
          a4Landscape().toText()})
        EXPECT_FALSE(PrintSettings::fromText(text)) << text.toStdString();
}

// Readable but out-of-range values are clamped rather than refused. Each paper side lies between
// 72 and 14400, and each margin lies between 0 and an eighth of the clamped shorter side. For 612
// by 792 that limit is 612 / 8 = 76.5, so 1e6 and 80 become 76.5 and -5 becomes 0. For 100000 by
// 72 the paper becomes 14400 by 72 and the limit is 72 / 8 = 9.
TEST(PageFormatText, ValuesOutOfRangeAreClamped) {
    const struct {
        const char* paper;
        const char* margins;
        QSizeF expectedPaper;
        QMarginsF expectedMargins;
    } cases[] = {
        {"612 792", "18 18 18 18", {612, 792}, {18, 18, 18, 18}},
        {"1e9 1e300", "0 0 0 0", {14400, 14400}, {0, 0, 0, 0}},
        {"0.001 -50", "0 0 0 0", {72, 72}, {0, 0, 0, 0}},
        // Margins at most an eighth of the shorter side; never negative.
        {"612 792", "-5 1e6 76.5 80", {612, 792}, {0, 76.5, 76.5, 76.5}},
        {"100000 72", "50 50 50 50", {14400, 72}, {9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        // The text is written by hand in portrait, so the paper is not turned and the expected
        // sizes apply as written.
        const QString text =
            QStringLiteral("Quillmarch page format 1\npaper %1\norientation portrait\nmargins %2\n")
                .arg(QLatin1String(c.paper), QLatin1String(c.margins));
        const auto f = PageFormat::fromText(text);
        ASSERT_TRUE(f) << c.paper;
        EXPECT_EQ(f->paper, c.expectedPaper) << c.paper;
        EXPECT_EQ(f->margins, c.expectedMargins) << c.paper << " " << c.margins;
    }
    const struct {
        const char* copies;
        int expected;
    } copies[] = {{"1", 1}, {"7", 7}, {"0", 1}, {"-3", 1}, {"1e30", 999}, {"1000", 999}};
    for (const auto& c : copies) {
        const auto s = PrintSettings::fromText(
            QStringLiteral("Quillmarch print settings 1\nprinter \ncopies %1\nfile \n")
                .arg(QLatin1String(c.copies)));
        ASSERT_TRUE(s) << c.copies;
        EXPECT_EQ(s->copies, c.expected) << c.copies;
    }
}

// The expected values follow W = width - left - right, H = height - top - bottom, off = left
// margin truncated to an integer, pw = W / 2 - off and ph = H / 2 - off. In the turned case, 842 -
// 25.75 = 816.25 and 595 - 44 = 551. The offset is 12, so pw = 408.125 - 12 = 396.125 and ph =
// 275.5 - 12 = 263.5.
TEST(BookletGeometry, PageSizeAndOffsetFollowThePaperAndItsPrintableArea) {
    const struct {
        QSizeF paper;
        bool landscape;
        QMarginsF margins;
        double W, H;
        qint32 off;
        double pw, ph;
    } cases[] = {
        {{612, 792}, false, {18, 18, 18, 18}, 576, 756, 18, 270, 360},
        {{612, 792}, false, {0, 0, 0, 0}, 612, 792, 0, 306, 396},
        // Turned paper: the long side across. The offset is truncated toward zero.
        {{595, 842}, true, {12.5, 14, 13.25, 30}, 816.25, 551, 12, 396.125, 263.5},
        // The vertical margins do not enter the offset: ph takes the horizontal one.
        {{612, 792}, false, {10, 70, 10, 2}, 592, 720, 10, 286, 350},
    };
    for (const auto& c : cases) {
        PageFormat f;
        f.paper = c.paper;
        f.landscape = c.landscape;
        f.margins = c.margins;
        const BookletPage b = BookletPage::from(f);
        EXPECT_DOUBLE_EQ(b.W, c.W);
        EXPECT_DOUBLE_EQ(b.H, c.H);
        EXPECT_EQ(b.off, c.off);
        EXPECT_DOUBLE_EQ(b.pw, c.pw);
        EXPECT_DOUBLE_EQ(b.ph, c.ph);
        EXPECT_EQ(b.paper, c.landscape ? c.paper.transposed() : c.paper);
        // The origin pairs the left margin with the bottom one, never with the top one.
        EXPECT_EQ(b.origin, QPointF(c.margins.left(), c.margins.bottom()));
    }
    // Whatever a stored text says, the booklet page keeps a quarter of the sheet each way.
    const auto worst = PageFormat::fromText(QStringLiteral(
        "Quillmarch page format 1\npaper 14400 72\norientation portrait\nmargins 1e9 1e9 1e9 1e9\n"));
    ASSERT_TRUE(worst);
    const BookletPage b = BookletPage::from(*worst);
    EXPECT_GE(b.pw, 14400 / 4.0);
    EXPECT_GE(b.ph, 72 / 4.0);
}

TEST(PageFormatText, APageLayoutKeepsTheFormat) {
    const PageFormat f = a4Landscape();
    const QPageLayout layout = f.toPageLayout();
    // A4 is recognised as the standard size, and landscape carries over as the layout's
    // orientation.
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout.fullRect(QPageLayout::Point).size(), f.physicalPaperSize());
    EXPECT_EQ(PageFormat::fromPageLayout(layout), f);
    PageFormat custom;
    custom.paper = QSizeF(300.5, 400.25);
    custom.margins = QMarginsF(1, 2, 3, 4);
    // A size with no standard id keeps its fractional points through the layout.
    EXPECT_EQ(PageFormat::fromPageLayout(custom.toPageLayout()).paper, custom.paper);
}

// The default seam has no session. Both dialogs then report no confirmation and leave the format
// as it was.
TEST(PrintDialogsSeam, WithoutDialogsNothingIsConfirmed) {
    PageFormat f = a4Landscape();
    PrintSettings s;
    EXPECT_FALSE(services::printDialogs().hasSession());
    EXPECT_FALSE(services::printDialogs().pageSetup(f));
    EXPECT_FALSE(services::printDialogs().print(s, f));
    EXPECT_EQ(f, a4Landscape());
}

namespace {
// Presses OK (or Cancel) in the next modal dialog once it is open.
void answerNextDialog(bool accept) {
    // The timer has no parent and polls every 10 ms until a modal dialog is active. It deletes
    // itself only after answering, so it keeps polling while the dialog opens. It has to be armed
    // before the blocking dialog call, whose own event loop is what lets it fire.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, accept] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            accept ? dialog->accept() : dialog->reject();
            timer->deleteLater();
        }
    });
    timer->start(10);
}
} // namespace

TEST(QtPrintDialogs, TheDialogsStartFromTheStoredChoicesAndGiveThemBack) {
    QTemporaryDir temp;
    QtPrintDialogs dialogs;
    EXPECT_TRUE(dialogs.hasSession());
    PageFormat f = a4Landscape();
    answerNextDialog(true);
    // Accepting without changes hands back the paper and orientation it was started with.
    ASSERT_TRUE(dialogs.pageSetup(f));
    EXPECT_EQ(f.paper, a4Landscape().paper);
    EXPECT_TRUE(f.landscape);

    PageFormat before = f;
    answerNextDialog(false);
    // Cancelling reports false and leaves the format untouched, which is checked against the copy
    // taken before.
    EXPECT_FALSE(dialogs.pageSetup(f));
    EXPECT_EQ(f, before);

    // The file output of the print dialog, with its copies.
    PrintSettings s;
    // Output goes to a file inside the temporary folder, so it is removed with that folder. After
    // the dialog, the file, the copies and an empty printer name come back.
    s.outputFile = temp.filePath(QStringLiteral("booklet.pdf"));
    s.copies = 2;
    answerNextDialog(true);
    ASSERT_TRUE(dialogs.print(s, f));
    EXPECT_EQ(s.outputFile, temp.filePath(QStringLiteral("booklet.pdf")));
    EXPECT_EQ(s.copies, 2);
    EXPECT_TRUE(s.printer.isEmpty());
}
