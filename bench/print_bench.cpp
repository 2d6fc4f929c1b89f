// Imposing a 200-page booklet held in memory four pages to a sheet, beside qpdf's own copy of the same pages
// into a new document: both read the booklet, build the new document and write it into memory.
#include "benchstore.h"

#include "platform/print/Imposition.h"
#include "platform/print/MemoryPdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

constexpr int kPages = 200;

// Built once and kept: 612 by 792 points is US Letter at 72 points to the inch, with quarter-inch
// margins on every side.
BookletPage& letter() {
    static BookletPage page = [] {
        printformat::PageFormat f;
        f.paper = QSizeF(612, 792);
        f.margins = QMarginsF(18, 18, 18, 18);
        return BookletPage::from(f);
    }();
    return page;
}

// Pages like the booklet's list pages: a header, thirty rows of text with tick boxes and rules.
QByteArray& booklet() {
    // The booklet is drawn into memory on the first call, and every later call returns the same
    // bytes, so both benchmarks read an identical document.
    static QByteArray bytes = [] {
        const BookletPage& page = letter();
        MemoryPdf pdf(page.mediaBox());
        for (int k = 1; k <= kPages; ++k) {
            DrawContext* c = pdf.beginPage();
            c->setFillColor(32 / 255.0, 143 / 255.0, 109 / 255.0);
            c->selectFont(QStringLiteral("Georgia"), 10);
            c->showText(QStringLiteral("Sat, Mar 14, 2026"), 0, page.ph - 10);
            c->showText(QStringLiteral("Page %1").arg(k), page.pw - 40, page.ph - 10);
            c->setFillColor(0, 0, 0);
            c->selectFont(QStringLiteral("Arial"), 9);
            for (int row = 0; row < 30; ++row) {
                // Rows step down 11 points from 30 below the top: row 0 sits at ph - 30, and row
                // 29 at ph - 349.
                const double y = page.ph - 30 - row * 11;
                c->showText(QStringLiteral("Goal %1 of page %2: write the next step down").arg(row).arg(k),
                            14, y);
                // Four rounded corners of radius 2 outline a 6 by 8 point tick box at x 1 to 7,
                // left of the text at x 14.
                c->setStrokeColor(0.6, 0.6, 0.6);
                c->moveTo(1, y + 2);
                c->arcTo(1, y + 8, 4, y + 8, 2);
                c->arcTo(7, y + 8, 7, y + 5, 2);
                c->arcTo(7, y, 4, y, 2);
                c->arcTo(1, y, 1, y + 2, 2);
                c->strokePath();
                // A rule 2 points under the row's text, from the text's left edge to the page's
                // right edge.
                c->moveTo(14, y - 2);
                c->lineTo(page.pw, y - 2);
                c->strokePath();
            }
            pdf.endPage();
        }
        return pdf.finish();
    }();
    return bytes;
}

void StoreImpose(benchmark::State& st) {
    for (auto _ : st) {
        // The page count has to match what the booklet holds; an empty result marks the run as
        // failed.
        const auto sheets = imposition::impose(booklet(), kPages, letter());
        if (!sheets) st.SkipWithError("the booklet did not impose");
        benchmark::DoNotOptimize(sheets);
    }
}

void RawCopy(benchmark::State& st) {
    for (auto _ : st) {
        // The booklet is parsed again on every iteration, so the copy pays for reading just as the
        // imposition does.
        QPDF in;
        in.processMemoryFile("booklet", booklet().constData(), static_cast<size_t>(booklet().size()));
        QPDF out;
        out.emptyPDF();
        QPDFPageDocumentHelper pages(out);
        // With false, each page is appended at the end, so the original order is kept.
        for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(in).getAllPages())
            pages.addPage(p, false);
        QPDFWriter writer(out);
        writer.setOutputMemory();
        writer.write();
        benchmark::DoNotOptimize(writer.getBufferSharedPointer()->getSize());
    }
}

} // namespace

// Process CPU time counts every thread, and nine repetitions are summarised as aggregates only.
BENCHMARK(StoreImpose)
    ->Name("Store/impose 200 booklet pages")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(RawCopy)
    ->Name("Raw/impose 200 booklet pages")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return runWithRatiosInWindow(argc, argv, [] {
        std::printf("booklet: %d pages, %lld bytes\n", kPages, static_cast<long long>(booklet().size()));
    });
}
