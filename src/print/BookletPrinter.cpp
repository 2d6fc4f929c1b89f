#include "print/BookletPrinter.h"

#include "platform/print/FourUp.h"
#include "platform/print/MemoryPdf.h"
#include "platform/print/PrintRun.h"
#include "platform/system/Services.h"
#include "print/Booklet.h"
#include "print/BookletMessages.h"
#include "resources/Resources.h"
#include "ui/shared/ListRows.h"

#include <QFile>
#include <QImage>

using booklet::Int;

QString printLogoFile() {
    const QString found = resources::findResourceFile(QString::fromLatin1(resources::kPrintLogoFile));
    return found.isEmpty() ? resources::bundleResourcePath(QString::fromLatin1(resources::kPrintLogoFile))
                           : found;
}

PrintFontLookup withSubstitutes(PrintFontLookup fontList) {
    return [fontList = std::move(fontList)](const QString& family) -> std::optional<PrintFontRow> {
        if (fontList)
            if (std::optional<PrintFontRow> row = fontList(family)) return row;
        const std::optional<fontfaces::FontFace> face = fontfaces::matchFace(family);
        if (!face) return std::nullopt;
        return PrintFontRow{face->id, face->styles.value(0)};
    };
}

namespace {

// One print's first pass.
class FirstPass {
public:
    FirstPass(PageSink& sink, const BookletPage& page, const BookletInputs& in, PrintState& state,
              BookletText& text, int pageCap)
        : m_sink(sink), m_page(page), m_in(in), m_state(state), m_text(text), m_booklet(state, text),
          m_pw(Int(page.pw)), m_ph(Int(page.ph)), m_date(booklet::abbreviatedDate(in.today)),
          m_cap(pageCap > 0 ? pageCap : static_cast<int>(in.list.size()) + 8) {
        m_booklet.printfontstyle = in.printfontstyle;
    }

    int run() {
        SetPrintFonts(m_state, m_in.printfontstyle, m_in.fontLookup);
        m_state.section = 0;
        m_state.newsection = false;
        m_state.sectionrow = 0;
        m_state.sectionavheight = Int(m_page.ph - 20);

        // The page loop: a row that does not fit leaves r as it is, so the next turn begins a new page and
        // hands the same row over again.
        const qint32 rows = static_cast<qint32>(m_in.list.size());
        for (qint32 r = -1; r < rows;) {
            if (m_state.newsection && !breakPage(++m_state.section)) return 0;
            if (m_state.section == 0) {
                if (!nextPage()) return 0;
                drawCover(r);
            } else {
                m_booklet.DrawATS(*m_ctx, m_pw, m_ph, m_in.list, r);
            }
            r = r + 1 + m_state.sectionrow;
            m_state.sectionrow = 0;
            printYield();
        }
        // Only the cover with the board leaves a break pending here (the list is empty): the page it asks for
        // is counted now, so that the notes pages after the cover are numbered 2, 3 and 4.
        if (m_state.newsection && !breakPage(++m_state.section)) return 0;

        const qint32 section = m_state.section;
        const int n = section % 4 == 0 ? section : section + 4 - section % 4;
        if (m_state.sectionavheight > m_page.ph / 4 || m_state.section < n) {
            if (!fillNotes(n)) return 0;
        }
        // Notes that could not be set leave the rest of the booklet's pages blank.
        while (m_pages < n)
            if (!breakPage(m_pages + 1)) return 0;
        return n;
    }

private:
    bool nextPage() {
        if (m_pages > 0) m_sink.endPage();
        if (m_pages >= m_cap) {
            showAlert(bookletmsg::kRunaway);
            return false;
        }
        m_ctx = m_sink.beginPage();
        if (!m_ctx) {
            showAlert(bookletmsg::kNoPages);
            return false;
        }
        ++m_pages;
        return true;
    }

    // A page break: the next page begun, headed with `number`.
    bool breakPage(qint32 number) {
        if (!nextPage()) return false;
        m_state.newsection = false;
        drawHeader(number);
        return true;
    }

    void drawHeader(qint32 number) {
        DrawContext& c = *m_ctx;
        const QColor& accent = booklet::kAccent;
        c.setFillColor(accent.red() / 255.0, accent.green() / 255.0, accent.blue() / 255.0);
        c.selectFont(QStringLiteral("Georgia"), 10);
        c.showText(m_date, 0, m_page.ph - 10);
        // Measured in bold, drawn in the face that "Georgia" selects.
        const QString t = QStringLiteral("Page ") + QString::number(number);
        TextStyle style;
        style.font = m_state.sf1;
        style.size = 10.0;
        style.bold = true;
        style.colour = accent;
        const int e = m_text.breakLine(t, style, 0, m_page.pw);
        const double width = m_text.measure(t, style, 0, e).after;
        c.showText(t, m_page.pw - width, m_page.ph - 10);
    }

    void drawCover(qint32& r) {
        drawLogo();
        m_booklet.DrawDate(*m_ctx, Int(0.85 * m_page.pw), Int(0.88 * m_page.ph), Int(0.15 * m_page.pw),
                           Int(0.12 * m_page.ph), m_in.today);
        if (m_in.printgrid) {
            drawBoard();
            m_state.section = 1;
            m_state.newsection = true; // the list begins on page 2
            return;
        }
        m_state.section = 1;
        m_state.sectionavheight = Int(m_page.ph - 50);
        r = r + 1;
        if (!m_in.list.isEmpty()) m_booklet.DrawATS(*m_ctx, m_pw, m_ph, m_in.list, 0);
    }

    // Three quarters of the page wide in its own proportions at the upper-left corner; the title when the
    // file cannot be read; nothing when it is no PNG picture.
    void drawLogo() {
        if (m_in.logoFile.isEmpty()) return;
        QFile file(m_in.logoFile);
        if (!file.open(QIODevice::ReadOnly)) {
            m_ctx->setFillColor(0, 0.2, 0.5);
            m_ctx->selectFont(QStringLiteral("Georgia"), 30);
            m_ctx->showText(QStringLiteral("Quillmarch"), 0, m_page.ph - 30);
            return;
        }
        QImage image;
        if (!image.loadFromData(file.readAll(), "PNG") || image.width() <= 0) return;
        const double lh = 0.75 * m_page.pw * (static_cast<double>(image.height()) / image.width());
        m_ctx->drawImage(image, 0, m_page.ph - lh, 0.75 * m_page.pw, lh);
    }

    void drawBoard() {
        const qint32 w = Int(0.3 * m_page.pw);
        const qint32 gap = Int(0.05 * m_page.pw);
        const qint32 h = Int((0.75 * m_page.ph - 2 * gap) / 3);
        for (int i = 0; i <= 8; ++i) {
            const int k = i + 1;
            const int column = i % 3;
            const int fromBottom = 2 - i / 3;
            const qint32 x = column * (w + gap) + 1;
            const qint32 y = Int(fromBottom * (h + gap)) + 1;
            const GridStep& cell = m_in.gs.at(k);
            const QColor colour = cell.id == 0 ? booklet::kEmptyCell : listcolor::fromText(cell.catcolor);
            m_booklet.DrawRoundRect(*m_ctx, x, y, w, h, colour, cell);
            printYield();
        }
    }

    // Notes on the rest of the last list page and on every page up to n. They end early when an element
    // cannot be set at all or does not fit on an empty page.
    bool fillNotes(int n) {
        m_state.drawnotes = true;
        bool emptyPage = false;
        while (m_state.section <= n) {
            if (m_state.newsection) {
                // DrawNotesATS counted the page when it ended the one before.
                if (!breakPage(m_state.section)) return false;
                emptyPage = true;
            }
            const Booklet::Notes done = m_booklet.DrawNotesATS(*m_ctx, m_pw, m_ph);
            if (done == Booklet::Notes::NoProgress || (done == Booklet::Notes::PageEnded && emptyPage)) break;
            emptyPage = emptyPage && done != Booklet::Notes::Drawn;
            printYield();
        }
        return true;
    }

    PageSink& m_sink;
    const BookletPage& m_page;
    const BookletInputs& m_in;
    PrintState& m_state;
    BookletText& m_text;
    Booklet m_booklet;
    const qint32 m_pw, m_ph;
    const QString m_date;
    const int m_cap;
    DrawContext* m_ctx = nullptr;
    int m_pages = 0;
};

class MemoryPdfSink : public PageSink {
public:
    explicit MemoryPdfSink(MemoryPdf& pdf) : m_pdf(pdf) {}
    DrawContext* beginPage() override { return m_pdf.beginPage(); }
    void endPage() override { m_pdf.endPage(); }

private:
    MemoryPdf& m_pdf;
};

} // namespace

int drawBookletPages(PageSink& sink, const BookletPage& page, const BookletInputs& in, PrintState& state,
                     BookletText& text, int pageCap) {
    return FirstPass(sink, page, in, state, text, pageCap).run();
}

bool printBooklet(const printformat::PageFormat& format, const printformat::PrintSettings& settings,
                  const BookletInputs& in, PrintState& state) {
    const BookletPage page = BookletPage::from(format);
    MemoryPdf pdf(page.mediaBox());
    MemoryPdfSink sink(pdf);
    LayoutText text;
    const int n = drawBookletPages(sink, page, in, state, text);
    if (n == 0) return false;
    return printFourUp(pdf.finish(), n, page, settings);
}
