// Builds the user manual from its Markdown source and the program's screenshots: the PDF, and the two pages
// that the Help menu opens without a network (the manual's getting-started section, and where to report
// problems) as self-contained HTML with their pictures inside.
//   QT_QPA_PLATFORM=offscreen qm_manual <manual.md> <report.md> <screenshot folder> <output folder> <version>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <cstdio>

namespace {

const QString kManualPdf = QStringLiteral("Quillmarch User Manual.pdf");
const QString kGettingStartedPage = QStringLiteral("Getting Started.html");
const QString kReportPage = QStringLiteral("Report a Problem.html");
// Searched for literally in the manual, hashes included. If the text differs, section returns
// empty and main stops.
const QString kGettingStartedHeading = QStringLiteral("## Getting started");

QString readText(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty string, which main treats as a missing source.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

bool writeText(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// Every picture that the text names (![caption](name.png)) must be there: a manual without its screenshots
// is not built.
bool addPictures(QTextDocument& doc, const QString& markdown, const QString& shots, QStringList* names) {
    // Captures the link target of each Markdown image, which stops at a closing parenthesis or
    // whitespace. "![Main window](main-window.png)" yields "main-window.png".
    static const QRegularExpression picture(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
    bool ok = true;
    for (auto it = picture.globalMatch(markdown); it.hasNext();) {
        const QString name = it.next().captured(1);
        const QImage image(shots + QLatin1Char('/') + name);
        if (image.isNull()) {
            std::fprintf(stderr, "qm_manual: missing picture %s\n", qPrintable(name));
            ok = false;
            continue;
        }
        // Registered under the URL the Markdown uses, so the document's image fragments resolve to
        // this image.
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        if (names) names->append(name);
    }
    return ok;
}

// Pictures no wider than the text, their proportions kept.
void fitPictures(QTextDocument& doc, qreal width) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QImage image =
                doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
            if (image.isNull()) continue;
            // The width passed in is already divided by 0.75. For example, a 487-point text width
            // gives 649.7. A 1000-pixel screenshot then scales by min(1, 0.6497) × 0.75 ≈ 0.487,
            // giving 487 points, exactly the text width. A 400-pixel one scales by 0.75 to 300
            // points.
            const qreal scale = std::min<qreal>(1.0, width / image.width()) * 0.75; // 96 pixels to 72 points
            format.setWidth(image.width() * scale);
            format.setHeight(image.height() * scale);
            // The new size is applied through a cursor spanning exactly this fragment.
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// Each chapter starts on a new page.
void breakBeforeChapters(QTextDocument& doc) {
    bool first = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Only level-2 headings, the chapters, count. The level-1 title and the subsections inside
        // a chapter never get a break.
        if (block.blockFormat().headingLevel() != 2) continue;
        if (first) {
            first = false;
            continue; // the first chapter follows the introduction on the title page
        }
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

bool writePdf(const QString& markdown, const QString& shots, const QString& path, const QString& version) {
    QPdfWriter writer(path);
    // At a resolution of 72, one device pixel is one point, so every painter and layout unit below
    // is in points.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(54, 54, 54, 54), QPageLayout::Point);
    writer.setTitle(QStringLiteral("Quillmarch User Manual"));
    writer.setCreator(QStringLiteral("Quillmarch ") + version);
    // The A4 sheet (595 × 842 points) minus the 54-point margins leaves about 487 × 734 to paint
    // on.
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    // The bottom 24 points of each page are kept for the page-number line.
    const qreal footer = 24;

    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setDefaultStyleSheet(QStringLiteral("h1 { font-size: 24pt; } h2 { font-size: 16pt; }"));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub); // clears the resources: pictures after
    if (!addPictures(doc, markdown, shots, nullptr)) return false;
    // Passing width / 0.75 makes fitPictures' 0.75 point conversion land exactly on the text
    // width.
    fitPictures(doc, page.width() / 0.75);
    breakBeforeChapters(doc);
    // The layout page excludes the footer, so text never runs into it. The page breaks are set
    // before this, so they count when the document is paginated.
    doc.setPageSize(QSizeF(page.width(), page.height() - footer));
    const qreal body = page.height() - footer;

    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const int pages = doc.pageCount();
    QFont small(QStringLiteral("DejaVu Sans"), 8);
    for (int i = 0; i < pages; ++i) {
        // The writer starts with one page already open, so a new page is needed only from the
        // second on.
        if (i > 0) writer.newPage();
        painter.save();
        // The layout stacks pages as bands body tall. Shifting up by body × i and clipping to band
        // i draws that band at the top of the sheet. For i = 2 with body ≈ 710, the band from 1420
        // to 2130 appears at 0.
        painter.translate(0, -body * i);
        doc.drawContents(&painter, QRectF(0, body * i, page.width(), body));
        painter.restore();
        painter.setFont(small);
        painter.setPen(Qt::darkGray);
        // The footer text sits in the reserved strip, 8 points below the body.
        painter.drawText(QRectF(0, page.height() - footer + 8, page.width(), footer - 8), Qt::AlignCenter,
                         QStringLiteral("Quillmarch User Manual %1 \u2014 page %2 of %3")
                             .arg(version)
                             .arg(i + 1)
                             .arg(pages));
    }
    // Ending the painter finishes the PDF; its result decides whether the whole write succeeded.
    return painter.end();
}

// A page of its own for the browser: the pictures go inside as data, so the page is one file.
bool writePage(const QString& markdown, const QString& shots, const QString& title, const QString& path) {
    QTextDocument doc;
    QStringList pictures;
    // No page size or stylesheet is set, so the browser lays the page out itself.
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    if (!addPictures(doc, markdown, shots, &pictures)) return false;
    doc.setMetaInformation(QTextDocument::DocumentTitle, title);
    QString html = doc.toHtml();
    // Each picture is read again from disk and inlined as a base64 data URL. The replacement
    // matches only src attributes that hold the picture's name exactly, and the MIME type is
    // always given as PNG.
    for (const QString& name : std::as_const(pictures)) {
        QFile f(shots + QLatin1Char('/') + name);
        // A picture that cannot be read fails the whole page, so no page is written that still
        // points at a file.
        if (!f.open(QIODevice::ReadOnly)) return false;
        html.replace(QStringLiteral("src=\"%1\"").arg(name),
                     QStringLiteral("style=\"max-width: 100%\" src=\"data:image/png;base64,%1\"")
                         .arg(QString::fromLatin1(f.readAll().toBase64())));
    }
    return writeText(path, html);
}

// The manual's section that starts at the heading, up to the next chapter.
QString section(const QString& markdown, const QString& heading) {
    const qsizetype from = markdown.indexOf(heading);
    if (from < 0) return {};
    // The section ends at the next chapter heading. "\n## " does not match "\n### ", so level-3
    // subsections stay in.
    const qsizetype to = markdown.indexOf(QStringLiteral("\n## "), from + heading.size());
    // The heading line itself is dropped and replaced by a level-1 title. A negative `to` takes
    // the rest of the text. A pointer to the full manual is appended.
    return QStringLiteral("# Quillmarch: getting started\n\n") +
           markdown.mid(from + heading.size(), to < 0 ? -1 : to - from - heading.size()).trimmed() +
           QStringLiteral("\n\nThe whole manual is under Help > User Manual.\n");
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication qt(argc, argv);
    // Exactly five arguments are needed; any other count is a usage error with code 2.
    if (argc != 6) {
        std::fprintf(stderr, "usage: qm_manual <manual.md> <report.md> <screenshots> <output> <version>\n");
        return 2;
    }
    const QString manualSource = QString::fromLocal8Bit(argv[1]);
    const QString reportSource = QString::fromLocal8Bit(argv[2]);
    const QString shots = QString::fromLocal8Bit(argv[3]);
    const QString out = QString::fromLocal8Bit(argv[4]);
    const QString version = QString::fromLocal8Bit(argv[5]);
    QDir().mkpath(out);

    // @VERSION@ is replaced before the section is cut, so the getting-started page carries the
    // version too. The report text gets no replacement.
    const QString manual = readText(manualSource).replace(QStringLiteral("@VERSION@"), version);
    const QString report = readText(reportSource);
    const QString started = section(manual, kGettingStartedHeading);
    // Each of the three texts must be non-empty. A missing file and a missing heading both end
    // here with code 1.
    if (manual.isEmpty() || report.isEmpty() || started.isEmpty()) {
        std::fprintf(stderr, "qm_manual: a source is missing or has no \"%s\" section\n",
                     qPrintable(kGettingStartedHeading));
        return 1;
    }
    // Written beside the final names and renamed, so a failed build never leaves a half-written manual.
    const QString pdf = out + QLatin1Char('/') + kManualPdf;
    const QString pdfTemp = pdf + QStringLiteral(".part");
    // On failure the partial file is removed, so no .part file is left behind.
    if (!writePdf(manual, shots, pdfTemp, version)) {
        QFile::remove(pdfTemp);
        std::fprintf(stderr, "qm_manual: could not write the manual\n");
        return 1;
    }
    // The old PDF is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(pdf);
    if (!QFile::rename(pdfTemp, pdf)) return 1;
    // The two pages are written straight to their final names, after the PDF is already in place.
    // If a page fails, the new PDF stays but the exit code is 1.
    if (!writePage(started, shots, QStringLiteral("Quillmarch: getting started"),
                   out + QLatin1Char('/') + kGettingStartedPage) ||
        !writePage(report, shots, QStringLiteral("Quillmarch: reporting a problem"),
                   out + QLatin1Char('/') + kReportPage)) {
        std::fprintf(stderr, "qm_manual: could not write the pages\n");
        return 1;
    }
    return 0;
}
