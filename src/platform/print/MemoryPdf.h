#pragma once
// A PDF document written into memory, never to a file: pages of one size drawn through a DrawContext, then
// finished into its bytes.
#include "platform/print/DrawContext.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <memory>

class MemoryPdf {
public:
    // Pages of `size` points. The page coordinates of the context are exact; the pages' boxes are rounded up
    // to whole points (what the PDF writer can give), the extra lying above and to the right of the page.
    explicit MemoryPdf(const QSizeF& size);
    ~MemoryPdf();

    // False when the writer could not be made or has failed.
    bool isOpen() const;

    // Begins the next page and gives its context, valid until the next page begins or the document is
    // finished; nullptr when the document is not open.
    DrawContext* beginPage();
    void endPage();
    int pageCount() const { return m_pages; }
    QSizeF pageSize() const { return m_size; }

    // Ends the open page and the document; its bytes. Empty when the writer failed.
    QByteArray finish();

private:
    QSizeF m_size;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::unique_ptr<PainterContext> m_context;
    int m_pages = 0;
    bool m_pageOpen = false;
    bool m_finished = false;
    bool m_failed = false;
};
