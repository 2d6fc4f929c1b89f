/*
 * Parses PDF bytes with qpdf so tests can read back its pages, their boxes and the operators of
 * their content streams. The constructor loads from memory with warnings silenced and recovery
 * off, so a damaged file fails instead of being repaired. Any exception leaves ok() false and
 * keeps its message in error(). The page list then stays empty, and the page accessors, which use
 * at(), throw for any index. Collector turns the parser's stream of objects into PdfOp records,
 * and opsNamed filters such a list by operator.
 */
#pragma once
// Reads a PDF back with qpdf for the tests: its pages, their boxes, the operators of a content stream, and
// the form XObjects a page places.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <memory>
#include <vector>

// One operator with its operands: numbers in order, the numbers of an array operand, and names.
struct PdfOp {
    QString op;
    QVector<double> numbers;
    QVector<double> array;
    QStringList names;
    int strings = 0; // string operands (text shown)
};

class PdfProbe {
public:
    explicit PdfProbe(const QByteArray& bytes) : m_bytes(bytes) {
        try {
            m_pdf.setSuppressWarnings(true);
            m_pdf.setAttemptRecovery(false);
            m_pdf.processMemoryFile("probe", m_bytes.constData(), static_cast<size_t>(m_bytes.size()));
            m_pages = QPDFPageDocumentHelper(m_pdf).getAllPages();
            m_ok = true;
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
        }
    }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    static QVector<double> numbers(QPDFObjectHandle array) {
        QVector<double> out;
        // Anything that is not an array gives an empty vector.
        if (!array.isArray()) return out;
        for (QPDFObjectHandle& item : array.getArrayAsVector())
            out << item.getNumericValue();
        return out;
    }

    // The result is empty when the attribute is missing or is not an array.
    QVector<double> mediaBox(int page) { return numbers(m_pages.at(page).getAttribute("/MediaBox", false)); }

    QVector<PdfOp> pageOps(int page) {
        Collector c;
        m_pages.at(page).parseContents(&c);
        return c.ops;
    }

    // This variant parses a stream handle directly, such as a form XObject taken from xobject().
    static QVector<PdfOp> streamOps(QPDFObjectHandle stream) {
        Collector c;
        QPDFObjectHandle::parseContentStream(stream, &c);
        return c.ops;
    }

    // The form XObject that `page` names `name` ("/P3") in its resources.
    QPDFObjectHandle xobject(int page, const QString& name) {
        return m_pages.at(page)
            .getObjectHandle()
            .getKey("/Resources")
            .getKey("/XObject")
            .getKey(name.toStdString());
    }

    QPDFPageObjectHelper& page(int index) { return m_pages.at(index); }

private:
    struct Collector : QPDFObjectHandle::ParserCallbacks {
        QVector<PdfOp> ops;
        PdfOp pending;
        // Operands collect in pending until an operator closes the record. Only number items of an
        // array are kept, several arrays on one operator append to the same list, and operand
        // kinds not handled here are dropped.
        void handleObject(QPDFObjectHandle obj) override {
            if (obj.isOperator()) {
                pending.op = QString::fromStdString(obj.getOperatorValue());
                ops << pending;
                // Resetting after each operator keeps operands from carrying over into the next
                // record.
                pending = PdfOp();
            } else if (obj.isNumber()) {
                pending.numbers << obj.getNumericValue();
            } else if (obj.isArray()) {
                for (QPDFObjectHandle& item : obj.getArrayAsVector())
                    if (item.isNumber()) pending.array << item.getNumericValue();
            } else if (obj.isName()) {
                pending.names << QString::fromStdString(obj.getName());
            } else if (obj.isString()) {
                ++pending.strings;
            }
        }
        // Operands that follow the last operator never form a record and are dropped.
        void handleEOF() override {}
    };

    QByteArray m_bytes;
    QPDF m_pdf;
    std::vector<QPDFPageObjectHelper> m_pages;
    bool m_ok = false;
    QString m_error;
};

// The operators named `op`, in order.
inline QVector<PdfOp> opsNamed(const QVector<PdfOp>& ops, const QString& op) {
    QVector<PdfOp> out;
    for (const PdfOp& o : ops)
        if (o.op == op) out << o;
    return out;
}
