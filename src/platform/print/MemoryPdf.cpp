/*
 * Drives a QPdfWriter that writes into a QBuffer through one QPainter and one PainterContext. The
 * constructor sets a 72-dpi page of whole points. beginPage starts the painter on the first page
 * and calls newPage after that, and finish ends the painter and takes the buffer's bytes. A
 * failure sets m_failed, after which no page begins and finish gives nothing.
 */
#include "platform/print/MemoryPdf.h"

#include <QPageLayout>
#include <QPageSize>
#include <cmath>

namespace {

int wholePoints(double v) {
    // The small allowance keeps a size just over a whole number from gaining a point:
    // 300.0000000001 gives 300 and 300.4 gives 301; never below 1.
    return std::max(1, static_cast<int>(std::ceil(v - 1e-9)));
}

} // namespace

MemoryPdf::MemoryPdf(const QSizeF& size) : m_size(size) {
    if (!m_buffer.open(QIODevice::WriteOnly)) {
        m_failed = true;
        return;
    }
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(72); // a device unit is a point
    m_writer->setCreator(QString());
    m_writer->setTitle(QString());
    const QSize box(wholePoints(size.width()), wholePoints(size.height()));
    const QPageSize pageSize(box, QString(), QPageSize::ExactMatch);
    m_failed = !m_writer->setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

MemoryPdf::~MemoryPdf() {
    if (m_painter.isActive()) m_painter.end();
}

bool MemoryPdf::isOpen() const {
    return !m_failed && !m_finished;
}

DrawContext* MemoryPdf::beginPage() {
    if (!isOpen()) return nullptr;
    if (m_pages == 0) {
        if (!m_painter.begin(m_writer.get())) {
            m_failed = true;
            return nullptr;
        }
        // The device's height in whole points: page y = 0 is the bottom edge of the page's box.
        m_context = std::make_unique<PainterContext>(m_painter, m_writer->height());
    } else if (!m_writer->newPage()) {
        m_failed = true;
        return nullptr;
    }
    ++m_pages;
    m_pageOpen = true;
    // Each page starts with no transform and the context's default state, whatever the previous
    // page left.
    m_painter.resetTransform();
    m_context->resetState();
    return m_context.get();
}

void MemoryPdf::endPage() {
    m_pageOpen = false;
}

QByteArray MemoryPdf::finish() {
    if (m_failed || m_finished) return {};
    m_pageOpen = false;
    m_finished = true;
    // With no page the painter was never begun, so there is nothing to end; m_finished is already
    // set, so later calls give empty too.
    if (m_pages == 0) return {};
    if (!m_painter.end()) return {};
    m_buffer.close();
    return m_buffer.data();
}
