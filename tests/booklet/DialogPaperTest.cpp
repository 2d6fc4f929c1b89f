// The paper through Qt's own print and page setup dialogs, end to end: File > Print into a PDF file and
// File > Page Setup on the real window, the dialogs answered as a user would, the sheets' size read back with
// qpdf and the stored page format text checked.
#include "PrintCommandFixture.h"
#include "print/PdfProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPageSize>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// Answers the modal dialogs as they come up: each step acts on the dialog on top, never twice in a row on the
// same one. A dialog that comes up when no step is left is cancelled.
class DialogDriver {
public:
    using Step = std::function<void(QDialog&)>;
    explicit DialogDriver(std::deque<Step> steps) : m_steps(std::move(steps)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    bool done() const { return m_steps.empty(); }

private:
    void poll() {
        auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!top || top == m_last) return;
        m_last = top;
        if (m_steps.empty()) {
            top->reject();
            return;
        }
        const Step step = m_steps.front();
        m_steps.pop_front();
        step(*top);
    }

    std::deque<Step> m_steps;
    QPointer<QDialog> m_last;
    QTimer m_timer;
};

const DialogDriver::Step kAccept = [](QDialog& d) { d.accept(); };
const DialogDriver::Step kCancel = [](QDialog& d) { d.reject(); };
// The print dialog's Properties (its paper panel), opened from the event loop: it runs a dialog of its own.
const DialogDriver::Step kOpenProperties = [](QDialog& d) {
    auto* button = d.findChild<QPushButton*>(QStringLiteral("properties"));
    ASSERT_NE(button, nullptr);
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
};
// Chooses A4 in the paper panel and confirms it.
const DialogDriver::Step kChooseA4 = [](QDialog& d) {
    auto* sizes = d.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    ASSERT_NE(sizes, nullptr);
    sizes->setCurrentIndex(sizes->findData(QVariant::fromValue(QPageSize(QPageSize::A4))));
    d.accept();
};

PageFormat paper(QSizeF size, bool landscape = false, const QString& name = {}) {
    PageFormat f;
    f.paper = size;
    f.paperName = name;
    f.landscape = landscape;
    f.margins = QMarginsF(20, 22, 24, 26);
    return f;
}

class DialogPaper : public PrintCommand {
protected:
    void SetUp() override {
        PrintCommand::SetUp();
        services::setPrintDialogs(std::make_shared<QtPrintDialogs>());
        services::setPrintOutput(nullptr); // the system's: the file the print dialog names
        pdfPath = dir.filePath(QStringLiteral("booklet.pdf"));
        PrintSettings settings;
        settings.outputFile = pdfPath;
        prefs().printsettings = settings.toText();
    }

    // The stored page format, which must be readable.
    PageFormat stored() {
        const std::optional<PageFormat> f = PageFormat::fromText(prefs().pageformat);
        EXPECT_TRUE(f.has_value()) << prefs().pageformat.toStdString();
        return f.value_or(PageFormat{});
    }

    // The media box of every sheet in the printed file.
    QList<QVector<double>> sheets() {
        QFile file(pdfPath);
        if (!file.open(QIODevice::ReadOnly)) return {};
        PdfProbe probe(file.readAll());
        EXPECT_TRUE(probe.ok()) << probe.error().toStdString();
        QList<QVector<double>> boxes;
        for (int i = 0; i < probe.pageCount(); ++i)
            boxes << probe.mediaBox(i);
        return boxes;
    }

    QString pdfPath;
};

QVector<double> sides(QSizeF s) {
    return {s.width(), s.height()};
}

TEST_F(DialogPaper, PrintingIntoAFileKeepsThePaperOfThePageFormat) {
    const QSizeF custom(500, 700);
    const struct {
        const char* why;
        PageFormat format;
        std::deque<DialogDriver::Step> answers;
        QSizeF sheet;      // as it lies
        PageFormat result; // paper and orientation of the stored format
    } cases[] = {
        {"a paper of the user's own size", paper(custom), {kAccept}, custom, paper(custom)},
        {"the same, turned", paper(custom, true), {kAccept}, custom.transposed(), paper(custom, true)},
        {"a standard paper", paper({595, 842}, false, "A4"), {kAccept}, {595, 842}, paper({595, 842})},
        {"its own size shown in the Properties and confirmed",
         paper(custom),
         {kOpenProperties, kAccept, kAccept},
         custom,
         paper(custom)},
        {"the Properties cancelled",
         paper(custom),
         {kOpenProperties, kCancel, kAccept},
         custom,
         paper(custom)},
        {"A4 chosen in the Properties",
         paper(custom),
         {kOpenProperties, kChooseA4, kAccept},
         {595, 842},
         paper({595, 842})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QFile::remove(pdfPath);
        prefs().pageformat = c.format.toText();
        DialogDriver driver(c.answers);
        choose(QStringLiteral("FilePrint"));
        EXPECT_TRUE(driver.done());
        EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join(" / ").toStdString();
        const QList<QVector<double>> boxes = sheets();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0], (QVector<double>{0, 0, c.sheet.width(), c.sheet.height()}));
        const PageFormat f = stored();
        EXPECT_EQ(sides(f.paper), sides(c.result.paper));
        EXPECT_EQ(f.landscape, c.result.landscape);
        // Unless the paper panel was confirmed, the format comes back as it was given.
        if (c.answers.size() == 1) {
            EXPECT_EQ(prefs().pageformat, c.format.toText());
        }
    }
}

TEST_F(DialogPaper, PageSetupShowsTheStoredPaperAndKeepsItWhenConfirmed) {
    const QSizeF custom(500, 700);
    const struct {
        const char* why;
        PageFormat format;
        DialogDriver::Step answer;
        PageFormat result;
    } cases[] = {
        {"confirmed as shown", paper(custom), kAccept, paper(custom)},
        {"confirmed as shown, turned", paper(custom, true), kAccept, paper(custom, true)},
        {"A4 chosen instead", paper(custom), kChooseA4, paper({595, 842})},
        {"cancelled", paper(custom), kCancel, paper(custom)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        prefs().pageformat = c.format.toText();
        DialogDriver driver({c.answer});
        choose(QStringLiteral("FilePageSetup"));
        EXPECT_TRUE(driver.done());
        const PageFormat f = stored();
        EXPECT_EQ(sides(f.paper), sides(c.result.paper));
        EXPECT_EQ(f.landscape, c.result.landscape);
    }
    EXPECT_FALSE(QFile::exists(pdfPath));
}

} // namespace
