/*
 * Renders the user manual, held as HTML with a %1 slot for the version, into an A4 PDF.
 * writeUserManual fills in the version, lets QTextDocument split the text into pages the size of
 * the printable area, and paints those pages one after another through a single QPainter on a
 * QPdfWriter.
 */
#include "Documents.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

const char* const kManual = R"(
<h1>Quillmarch User Manual</h1>
<p><i>Version %1</i></p>
<p>Quillmarch is a goal planner for one person. You file goals under coloured categories, break each goal
into ordered steps, and let a board of nine cells keep the goals you have looked at least in front of you.</p>
<h2>Categories</h2>
<p>The list on the left holds your categories. Tick a category to show its goals; Option-click to show it
alone. <b>Manage Categories</b> adds, renames, recolours, reorders and deletes categories.</p>
<h2>Goals and steps</h2>
<p>Add a goal with the <b>+</b> button under the goal list, <b>File &gt; New Goal</b> or Ctrl+N, and type its
name. Select a goal to see its steps; add a step with the <b>+</b> button under the step list or
Shift+Ctrl+N. The first pending step of a goal is its <i>next action</i>. Tick a goal or step to complete it;
tick it again to reopen it. Drag rows to reorder them. Mark a goal as a priority with the star.</p>
<h2>The board</h2>
<p>The board shows nine goals or next actions from the shown categories, priorities and the least seen
first. Click the dice box (or Ctrl+Return) to draw a new board. Drag a cell onto the tick box to complete
it, or onto the flame box to put its goal on the back burner for a while. Double-click a cell to open it in
the lists.</p>
<h2>Searching</h2>
<p>Type in the search field to narrow the goal list and the board to goals and steps that contain the
word.</p>
<h2>Printing</h2>
<p><b>File &gt; Print</b> prints the pending goals of the shown categories as a small folded booklet, four
pages to a sheet. Choose the font and what to include in <b>Preferences</b>.</p>
<h2>Where your data lives</h2>
<p>All goals are kept in one database file, <tt>QuillmarchData.rsd</tt>, in the folder <tt>Quillmarch</tt> of
your data folder; the settings are in <tt>Quillmarch Preferences</tt> in your configuration folder.</p>
)";

} // namespace

bool writeUserManual(const QString& path, const QString& version) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dpi one device pixel is one point, so the 54 pt margins and the page rect below share
    // units; an A4 page of about 595 x 842 points leaves a paint area near 487 x 734.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(54, 54, 54, 54), QPageLayout::Point);
    writer.setTitle(QStringLiteral("Quillmarch User Manual"));
    writer.setCreator(QStringLiteral("Quillmarch"));
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    doc.setHtml(QString::fromUtf8(kManual).arg(version));
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    // Setting the page size makes the document lay itself out in pages of that size, which
    // pageCount() counts.
    doc.setPageSize(page.size());
    QPainter painter;
    // Returns false, with nothing drawn, if painting cannot begin on the writer.
    if (!painter.begin(&writer)) return false;
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        // The writer starts with one page, so a new page is added only before the second and later
        // ones.
        if (i > 0) writer.newPage();
        painter.save();
        // Shifting up by i page heights and clipping to the ith slice puts that slice at the top
        // of the page, e.g. i = 1 draws about y 734..1468 of the document; save and restore keep
        // the shifts from adding up.
        painter.translate(0, -page.height() * i);
        doc.drawContents(&painter, QRectF(0, page.height() * i, page.width(), page.height()));
        painter.restore();
    }
    // The result reports whether ending the painter, which finishes the PDF, succeeded.
    return painter.end();
}
