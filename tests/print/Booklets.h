#pragma once
// Booklets for the imposition and output tests: page k of n is marked by a line k points wide, drawn first,
// and shows "Page k" in DejaVu Sans.
#include "PdfProbe.h"
#include "platform/print/MemoryPdf.h"
#include "platform/print/PageFormat.h"

inline QByteArray makeBooklet(int n, const BookletPage& page) {
    MemoryPdf pdf(page.mediaBox());
    for (int k = 1; k <= n; ++k) {
        DrawContext* c = pdf.beginPage();
        if (!c) return {};
        c->setLineWidth(k);
        c->moveTo(10, 10);
        c->lineTo(20, 10);
        c->strokePath();
        c->selectFont(QStringLiteral("DejaVu Sans"), 10);
        c->showText(QStringLiteral("Page %1").arg(k), 0, page.ph - 10);
        pdf.endPage();
    }
    return pdf.finish();
}

// The page a placed form XObject carries: the width of its first stroked line.
inline int pageMark(QPDFObjectHandle form) {
    double width = 0;
    for (const PdfOp& op : PdfProbe::streamOps(form)) {
        if (op.op == QLatin1String("w")) width = op.numbers.value(0);
        if (op.op == QLatin1String("S")) return static_cast<int>(width);
    }
    return 0;
}

// A letter sheet with uneven margins: W 576, H 722, off 18, pw 270, ph 343, the printable area at (20, 40).
inline BookletPage letterBooklet() {
    printformat::PageFormat f;
    f.paper = QSizeF(612, 792);
    f.margins = QMarginsF(20, 30, 16, 40);
    return BookletPage::from(f);
}
