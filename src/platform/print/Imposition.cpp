/*
 * Builds the four-up sheets with qpdf. The booklet bytes are parsed, and each page's content
 * becomes a form XObject copied into a new empty document. Each sheet then gets one content stream
 * that moves to the printable area's origin, draws the fold lines and places four forms through
 * quadrantTransform, in the slots ImpositionOrder gives. Every number written into a stream goes
 * through pdfNumber, so operands are plain fixed-point text. printYield runs once per page copied
 * and once per sheet built.
 */
#include "platform/print/Imposition.h"

#include "platform/print/PrintRun.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <exception>
#include <string>

namespace imposition {
namespace {

// A PDF number: fixed-point, no exponent, no trailing zeros.
std::string pdfNumber(double v) {
    // Below half the sixth decimal the value would print as 0.000000 or -0.000000; returning early
    // keeps a negative zero out of the stream.
    if (std::abs(v) < 5e-7) return "0";
    QString text = QString::number(v, 'f', 6);
    // Strips the padding: 0.5 gives 0.500000 and then 0.5, while 612 gives 612.000000, then 612.
    // and, once the dot goes, 612.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text.toStdString();
}

std::string matrix(const QTransform& t) {
    // QTransform's m11 m12 m21 m22 dx dy are, in that order, the a b c d e f operands of the PDF
    // cm operator.
    return pdfNumber(t.m11()) + ' ' + pdfNumber(t.m12()) + ' ' + pdfNumber(t.m21()) + ' ' +
           pdfNumber(t.m22()) + ' ' + pdfNumber(t.dx()) + ' ' + pdfNumber(t.dy()) + " cm\n";
}

QPDFObjectHandle box(double x0, double y0, double x1, double y1) {
    QPDFObjectHandle a = QPDFObjectHandle::newArray();
    for (double v : {x0, y0, x1, y1})
        a.appendItem(QPDFObjectHandle::newReal(v, 4, true));
    return a;
}

// Drawn in the printable area's coordinates, between q and Q so that its grey, width and dash do
// not carry over to the pages placed after it. It draws a line across at H / 2 and a line up at W
// / 2.
std::string foldLines(const BookletPage& page) {
    const std::string grey = pdfNumber(kFoldGrey);
    return "q\n" + grey + ' ' + grey + ' ' + grey + " RG\n" + pdfNumber(kFoldWidth) + " w\n[" +
           pdfNumber(kFoldDash) + "] 0 d\n" + "0 " + pdfNumber(page.H / 2) + " m\n" + pdfNumber(page.W) +
           ' ' + pdfNumber(page.H / 2) + " l\nS\n" + pdfNumber(page.W / 2) + " 0 m\n" +
           pdfNumber(page.W / 2) + ' ' + pdfNumber(page.H) + " l\nS\nQ\n";
}

// The page as a form XObject. A page drawn as one content stream (as ours are) lends that stream itself: it
// becomes the form, and its data is copied on as it is, still compressed.
QPDFObjectHandle formOf(QPDFPageObjectHelper& page) {
    QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
    // A one-element array is unwrapped so that it can still lend its stream.
    if (contents.isArray() && contents.getArrayNItems() == 1) contents = contents.getArrayItem(0);
    // Several streams, or none, go through qpdf's own conversion, which builds a new form.
    if (!contents.isStream()) return page.getFormXObjectForPage(false);
    QPDFObjectHandle dict = contents.getDict();
    // The page's own stream becomes the form: marked as a form XObject and given the page's
    // resources so its fonts and images resolve; the caller sets its BBox.
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/Resources", page.getAttribute("/Resources", false));
    return contents;
}

} // namespace

// Worked for n = 8: entries 1 to 4 get pages 1, 2, 7, 8 and entries 5 to 8 get pages 3, 4, 5, 6.
// Entries after the last whole group of four stay 0, and an n of 0 or less gives one unused entry.
QVector<qint32> ImpositionOrder(int n) {
    QVector<qint32> order(std::max(n, 0) + 1, 0);
    qint32 front = 1, back = n;
    for (int i = 1; i + 3 <= n; i += 4) {
        order[i] = front++;
        order[i + 1] = front++;
        order[i + 3] = back--;
        order[i + 2] = back--;
        printYield();
    }
    return order;
}

// With pw = W / 2 - off and ph = H / 2 - off: quadrant 4 keeps the page at [0, pw] × [0, ph], and
// quadrant 1 moves it to start at x = W / 2 + off. Quadrants 2 and 3 map (x, y) to (W - x, H - y)
// and to (W / 2 - off - x, H - y), which puts the page upside down at the top right and the top
// left. Each way the pages stand 2 × off apart. Any q other than 1 to 3 gets the identity.
QTransform quadrantTransform(const BookletPage& page, int q) {
    const double W = page.W, H = page.H, off = page.off;
    switch (q) {
    case 1:
        return QTransform(1, 0, 0, 1, W / 2 + off, 0);
    case 2:
        return QTransform(-1, 0, 0, -1, W, H);
    case 3:
        return QTransform(-1, 0, 0, -1, W / 2 - off, H);
    default:
        return QTransform();
    }
}

std::optional<QByteArray> impose(const QByteArray& booklet, int n, const BookletPage& page, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<QByteArray> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Checked before parsing so that every entry of the order is filled and each sheet gets four
    // pages.
    if (n <= 0 || n % 4 != 0)
        return fail(QStringLiteral("the booklet has %1 pages, not a multiple of four").arg(n));
    try {
        QPDF in;
        in.setSuppressWarnings(true);
        in.setAttemptRecovery(false); // a damaged booklet is not printed in part
        // With recovery off, a damaged booklet makes qpdf throw, which the catch below turns into
        // the error text.
        in.processMemoryFile("booklet", booklet.constData(), static_cast<size_t>(booklet.size()));
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(in).getAllPages();
        if (static_cast<int>(pages.size()) != n)
            return fail(QStringLiteral("the booklet has %1 pages instead of %2").arg(pages.size()).arg(n));

        QPDF out;
        out.emptyPDF();
        QPDFPageDocumentHelper sheets(out);
        std::vector<QPDFObjectHandle> forms;
        forms.reserve(pages.size());
        for (QPDFPageObjectHelper& p : pages) {
            QPDFObjectHandle form = formOf(p);
            // Only the booklet page itself shows, 1:1, whatever the whole points of its box add.
            form.getDict().replaceKey("/BBox", box(0, 0, page.pw, page.ph));
            // Copying brings the form and all it refers to (resources and fonts) into `out`;
            // forms[i] is booklet page i + 1.
            forms.push_back(out.copyForeignObject(form));
            printYield();
        }

        const QVector<qint32> order = ImpositionOrder(n);
        const std::string folds = foldLines(page);
        // The outer q, cm and Q apply the origin shift to the folds and to all four quadrants, and
        // each quadrant wraps its own cm and Do in q and Q.
        for (int s = 1; s <= n / 4; ++s) {
            std::string content =
                "q\n" + matrix(QTransform::fromTranslate(page.origin.x(), page.origin.y())) + folds;
            QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
            for (int q = 1; q <= 4; ++q) {
                const qint32 bookletPage = order[(s - 1) * 4 + q];
                // The name is unique on the sheet because each booklet page appears only once in
                // the order.
                const std::string name = "/P" + std::to_string(bookletPage);
                xobjects.replaceKey(name, forms[bookletPage - 1]);
                content += "q\n" + matrix(quadrantTransform(page, q)) + name + " Do\nQ\n";
            }
            content += "Q\n";
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
            QPDFObjectHandle sheet = QPDFObjectHandle::newDictionary();
            sheet.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            sheet.replaceKey("/MediaBox", box(0, 0, page.paper.width(), page.paper.height()));
            sheet.replaceKey("/Resources", resources);
            sheet.replaceKey("/Contents", out.newStream(content));
            // With false the sheet is appended after those already added, so the sheets keep their
            // order.
            sheets.addPage(QPDFPageObjectHelper(out.makeIndirectObject(sheet)), false);
            printYield();
        }

        QPDFWriter writer(out);
        writer.setOutputMemory();
        writer.write();
        std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()),
                          static_cast<qsizetype>(bytes->getSize()));
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

} // namespace imposition
