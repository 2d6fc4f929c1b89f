// End to end: a store printed through File > Print into a PDF file, with the dialogs scripted, read back with
// qpdf (sheets, fold lines, four pages placed on each) and with poppler's pdftotext (each page's header in
// its quadrant).
#include "PrintCommandFixture.h"
#include "print/PdfProbe.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct Word {
    int sheet = 0;
    QString text;
    QRectF box; // points, from the sheet's top-left corner
};

// Every word of the file with its box, or nothing when pdftotext is missing.
std::optional<QVector<Word>> wordsOf(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return std::nullopt;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QVector<Word> words;
    int sheet = -1;
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++sheet;
            continue;
        }
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({sheet, m.captured(5), QRectF(a, b)});
    }
    return words;
}

class PrintToFile : public PrintCommand {
protected:
    void SetUp() override {
        PrintCommand::SetUp();
        services::setPrintOutput(nullptr); // the system's: the file the print dialog names
        const int work = category(QStringLiteral("Work"), 2, QStringLiteral("&h1F5FBF"));
        const int hidden = category(QStringLiteral("Garden"), 3, QStringLiteral("&h00A000"), false);
        int boardGoal = 0, boardStep = 0, boardStepsGoal = 0;
        for (int i = 1; i <= 30; ++i) {
            const int g =
                goal(i % 2 ? homeId() : work, {.name = QStringLiteral("Goal number %1 of the booklet").arg(i),
                                               .order = i + 1,
                                               .priority = i == 3});
            const int s = step(g, {.name = QStringLiteral("first step of goal %1").arg(i), .order = 1});
            step(g, {.name = QStringLiteral("second step of goal %1, a little longer than the first").arg(i),
                     .order = 2});
            if (i == 3) boardGoal = g;
            if (i == 4) boardStep = s, boardStepsGoal = g;
        }
        goal(hidden, {.name = "Hidden goal"});
        winMain::get().DBpopulateCatsList();
        // The board: a goal, a step and seven empty cells.
        w->boardView().state.gs[1] = {"Goal number 3 of the booklet", boardGoal, 0, "0", "&h48BE78"};
        w->boardView().state.gs[5] = {"first step of goal 4", boardStep, 50, QString::number(boardStepsGoal),
                                      "&h1F5FBF"};
        dialogs->outputFile = dir.filePath(QStringLiteral("booklet.pdf"));
        dialogs->answers = {true, true};
    }
};

TEST_F(PrintToFile, TheBookletIsImposedFourPagesToASheetWithFoldLines) {
    choose(QStringLiteral("FilePrint"));
    ASSERT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join(" / ").toStdString();
    QFile file(dialogs->outputFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    PdfProbe probe(bytes);
    ASSERT_TRUE(probe.ok()) << probe.error().toStdString();
    // 30 goals with two steps each make 8 pages: two sheets of letter paper.
    ASSERT_EQ(probe.pageCount(), 2);
    const double W = 576, H = 756;
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(probe.mediaBox(s), (QVector<double>{0, 0, 612, 792}));
        const QVector<PdfOp> ops = probe.pageOps(s);
        const QVector<PdfOp> dashes = opsNamed(ops, "d");
        ASSERT_FALSE(dashes.isEmpty());
        EXPECT_EQ(dashes.first().array, QVector<double>{5});
        const QVector<PdfOp> moves = opsNamed(ops, "m"), lines = opsNamed(ops, "l");
        ASSERT_EQ(moves.size(), 2);
        EXPECT_EQ(moves[0].numbers, (QVector<double>{0, H / 2}));
        EXPECT_EQ(lines[0].numbers, (QVector<double>{W, H / 2}));
        EXPECT_EQ(moves[1].numbers, (QVector<double>{W / 2, 0}));
        EXPECT_EQ(lines[1].numbers, (QVector<double>{W / 2, H}));
        EXPECT_EQ(opsNamed(ops, "Do").size(), 4);
    }

    const std::optional<QVector<Word>> words = wordsOf(dialogs->outputFile);
    if (!words) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Each header's page number by where it stands: quadrant 1 lower right, 2 upper right, 3 upper left, 4
    // lower left, the printable area at (18, 18) from the sheet's top-left corner, 288 by 378 each.
    QMap<int, QPair<int, int>> placed; // page -> (sheet, quadrant)
    for (qsizetype i = 0; i + 1 < words->size(); ++i) {
        const Word& a = words->at(i);
        const Word& b = words->at(i + 1);
        if (a.text != QLatin1String("Page") || a.sheet != b.sheet) continue;
        bool number = false;
        const int page = b.text.toInt(&number);
        if (!number) continue;
        const QPointF c = a.box.center();
        const bool right = c.x() > 18 + W / 2, upper = c.y() < 18 + H / 2;
        placed[page] = {a.sheet, upper ? (right ? 2 : 3) : (right ? 1 : 4)};
    }
    const QMap<int, QPair<int, int>> expected{{2, {0, 2}}, {7, {0, 3}}, {8, {0, 4}}, {3, {1, 1}},
                                              {4, {1, 2}}, {5, {1, 3}}, {6, {1, 4}}};
    EXPECT_EQ(placed, expected);
    // The cover has no header: the title of the logo picture, the date box and the board instead.
    int coverTexts = 0;
    for (const Word& w : *words)
        if (w.sheet == 0 && w.box.center().x() > 18 + W / 2 && w.box.center().y() > 18 + H / 2) ++coverTexts;
    EXPECT_GT(coverTexts, 0);
}

} // namespace
