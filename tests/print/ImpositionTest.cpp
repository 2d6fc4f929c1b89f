// Four-up imposition: the order of the pages on the sheets, each sheet read back with qpdf (fold lines,
// placements and their transforms, the pages' own content), and a booklet that does not read back.
#include "platform/print/Imposition.h"
#include "Booklets.h"
#include "platform/print/FourUp.h"
#include "platform/print/PrintMessages.h"
#include "platform/print/PrintOutput.h"
#include "support/Doubles.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

namespace {

// Memory output and alert recorder for one test.
struct Outputs {
    // Its alert recorder is what the FourUp tests read back.
    ServiceDoubles doubles;
    std::shared_ptr<MemoryPrintOutput> memory = std::make_shared<MemoryPrintOutput>();
    // Members are built before this body runs, so the memory output exists by the time it becomes
    // the print output.
    Outputs() { services::setPrintOutput(memory); }
    // It is unset on the way out, so no later test sends its sheets here.
    ~Outputs() { services::setPrintOutput(nullptr); }
};

} // namespace

TEST(Imposition, OrderPutsFrontAndBackPagesOnEachSheet) {
    const struct {
        int n;
        QVector<qint32> order; // entries 1 to n
    } cases[] = {
        {4, {1, 2, 3, 4}},
        {8, {1, 2, 7, 8, 3, 4, 5, 6}},
        {12, {1, 2, 11, 12, 3, 4, 9, 10, 5, 6, 7, 8}},
        {16, {1, 2, 15, 16, 3, 4, 13, 14, 5, 6, 11, 12, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        // Read in fours, each group is one sheet's pages: sheet s, counted from 0, takes 2s+1,
        // 2s+2, n−2s−1 and n−2s. For n = 12 the last sheet therefore holds 5, 6, 7 and 8.
        const QVector<qint32> order = imposition::ImpositionOrder(c.n);
        // The order has n + 1 entries; the first lies outside the 1-to-n range the table gives and
        // is not compared.
        ASSERT_EQ(order.size(), c.n + 1);
        EXPECT_EQ(order.mid(1), c.order) << c.n;
    }
}

TEST(Imposition, SheetsCarryFoldLinesAndFourPlacedPages) {
    const BookletPage page = letterBooklet();
    // W by H is the printable area the sheet's first matrix moves to on the 612 by 792 paper; off
    // is how far each page stands back from the vertical fold.
    const double W = 576, H = 722, off = 18;
    // The sheets' pages by quadrant, and each quadrant's transform: the page's lower-left corner lands at
    // (W/2 + off, 0) upright, (W, H) and (W/2 - off, H) turned a half turn, (0, 0) upright.
    const QVector<QVector<double>> transforms = {{1, 0, 0, 1, W / 2 + off, 0},
                                                 {-1, 0, 0, -1, W, H},
                                                 {-1, 0, 0, -1, W / 2 - off, H},
                                                 {1, 0, 0, 1, 0, 0}};
    const struct {
        int n;
        QVector<QVector<int>> sheets;
    } cases[] = {
        {4, {{1, 2, 3, 4}}},
        {8, {{1, 2, 7, 8}, {3, 4, 5, 6}}},
        {12, {{1, 2, 11, 12}, {3, 4, 9, 10}, {5, 6, 7, 8}}},
    };
    for (const auto& c : cases) {
        QString error;
        const auto imposed = imposition::impose(makeBooklet(c.n, page), c.n, page, &error);
        ASSERT_TRUE(imposed) << error.toStdString();
        PdfProbe probe(*imposed);
        ASSERT_TRUE(probe.ok()) << probe.error().toStdString();
        // Four booklet pages go on each sheet.
        ASSERT_EQ(probe.pageCount(), c.n / 4);
        for (int s = 0; s < probe.pageCount(); ++s) {
            EXPECT_EQ(probe.mediaBox(s), (QVector<double>{0, 0, 612, 792}));
            const QVector<PdfOp> ops = probe.pageOps(s);
            const struct {
                QString op;
                QVector<double> numbers;
            } expectedFolds[] = {
                {"q", {}},         {"cm", {1, 0, 0, 1, 20, 40}}, // the printable area on the paper
                {"q", {}},         {"RG", {0.6, 0.6, 0.6}},
                {"w", {1}},        {"d", {0}},
                {"m", {0, H / 2}}, {"l", {W, H / 2}},
                {"S", {}},         {"m", {W / 2, 0}},
                {"l", {W / 2, H}}, {"S", {}},
                {"Q", {}},
            };
            const qsizetype folds = std::size(expectedFolds);
            // The fold ops come first, then q, cm, Do and Q for each of the four pages, then the Q
            // that closes the first q: 13 + 16 + 1 = 30.
            ASSERT_EQ(ops.size(), folds + 4 * 4 + 1);
            for (qsizetype i = 0; i < folds; ++i) {
                EXPECT_EQ(ops[i].op, expectedFolds[i].op) << "sheet " << s << " op " << i;
                EXPECT_EQ(ops[i].numbers, expectedFolds[i].numbers) << "sheet " << s << " op " << i;
            }
            EXPECT_EQ(ops[5].array, QVector<double>{5}); // 5 drawn, 5 left out
            for (int q = 0; q < 4; ++q) {
                // The quadrants come in the order the transforms list them, each after the fold
                // ops.
                const qsizetype at = folds + 4 * q;
                EXPECT_EQ(ops[at].op, "q");
                EXPECT_EQ(ops[at + 1].op, "cm");
                EXPECT_EQ(ops[at + 1].numbers, transforms[q])
                    << "n " << c.n << " sheet " << s << " quadrant " << q + 1;
                ASSERT_EQ(ops[at + 2].op, "Do");
                EXPECT_EQ(ops[at + 3].op, "Q");
                // The name that Do paints is looked up among that sheet's form XObjects.
                QPDFObjectHandle form = probe.xobject(s, ops[at + 2].names.value(0));
                ASSERT_TRUE(form.isStream());
                EXPECT_EQ(form.getDict().getKey("/Subtype").getName(), "/Form");
                // The form's box is one quadrant: 270 = W/2 − off and 343 = H/2 − off.
                EXPECT_EQ(PdfProbe::numbers(form.getDict().getKey("/BBox")),
                          (QVector<double>{0, 0, 270, 343}));
                // The booklet page's own content, with its font, copied as it was.
                EXPECT_EQ(pageMark(form), c.sheets[s][q])
                    << "n " << c.n << " sheet " << s << " quadrant " << q + 1;
                EXPECT_TRUE(form.getDict().getKey("/Resources").getKey("/Font").isDictionary());
                EXPECT_FALSE(opsNamed(PdfProbe::streamOps(form), "Tj").isEmpty());
            }
            EXPECT_EQ(ops.last().op, "Q");
        }
    }
}

TEST(Imposition, PagesOfSeveralContentStreamsArePlacedWhole) {
    const BookletPage page = letterBooklet();
    // The same booklet, each page's content split in two streams, written anew.
    QPDF split;
    const QByteArray original = makeBooklet(4, page);
    split.processMemoryFile("split", original.constData(), static_cast<size_t>(original.size()));
    // A second stream is added in front of each page's content, so every page's contents become a
    // list of streams.
    for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(split).getAllPages())
        p.addPageContents(split.newStream("q Q\n"), true);
    // The document is rewritten to memory, so impose reads the pages with their split contents.
    QPDFWriter writer(split);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();

    const auto imposed = imposition::impose(QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()),
                                                       static_cast<qsizetype>(bytes->getSize())),
                                            4, page);
    ASSERT_TRUE(imposed);
    PdfProbe probe(*imposed);
    ASSERT_EQ(probe.pageCount(), 1);
    const QVector<PdfOp> dos = opsNamed(probe.pageOps(0), "Do");
    // There is one Do per quadrant, and each form must still carry its page's mark and the full
    // page box.
    ASSERT_EQ(dos.size(), 4);
    for (int q = 0; q < 4; ++q) {
        QPDFObjectHandle form = probe.xobject(0, dos[q].names.value(0));
        // For four pages the order is 1 to 4, so quadrant q holds page q + 1.
        EXPECT_EQ(pageMark(form), q + 1);
        EXPECT_EQ(PdfProbe::numbers(form.getDict().getKey("/BBox")), (QVector<double>{0, 0, 270, 343}));
    }
}

TEST(Imposition, ABookletThatDoesNotReadBackAsItsPagesIsRefused) {
    const BookletPage page = letterBooklet();
    const QByteArray four = makeBooklet(4, page);
    const struct {
        const char* why;
        QByteArray bytes;
        // This is the page count the booklet is claimed to have; a count the bytes do not bear
        // out, zero, or a count that is not a multiple of four is refused.
        int n;
    } cases[] = {
        {"not a PDF", QByteArrayLiteral("not a PDF at all"), 4},
        {"nothing", QByteArray(), 4},
        {"cut short", four.left(four.size() / 2), 4},
        {"fewer pages than drawn", four, 8},
        {"no pages", four, 0},
        {"not a multiple of four", makeBooklet(6, page), 6},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(imposition::impose(c.bytes, c.n, page, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
    }
}

TEST(FourUp, AnUnreadableBookletGivesOneAlertAndNoJob) {
    Outputs out;
    const BookletPage page = letterBooklet();
    // A broken file and a page count the booklet lacks each end with the same unreadable-booklet
    // alert, two in all, and nothing is sent.
    EXPECT_FALSE(printFourUp(QByteArrayLiteral("%PDF-1.4 broken"), 4, page, {}));
    EXPECT_FALSE(printFourUp(makeBooklet(4, page), 8, page, {}));
    EXPECT_EQ(out.doubles.alerts->messages, QStringList(2, printmsg::kUnreadableBooklet));
    EXPECT_TRUE(out.memory->sent.isEmpty());
}

TEST(FourUp, TheSheetsGoToTheOutputWithTheSettings) {
    Outputs out;
    const BookletPage page = letterBooklet();
    printformat::PrintSettings settings;
    settings.printer = QStringLiteral("Office");
    settings.copies = 2;
    // The 8-page booklet goes out as one job of 2 sheets, with the settings passed on unchanged.
    ASSERT_TRUE(printFourUp(makeBooklet(8, page), 8, page, settings));
    EXPECT_TRUE(out.doubles.alerts->messages.isEmpty());
    ASSERT_EQ(out.memory->sent.size(), 1);
    EXPECT_EQ(out.memory->sent[0].settings, settings);
    PdfProbe probe(out.memory->sent[0].pdf);
    EXPECT_EQ(probe.pageCount(), 2);
}
