#include "platform/print/PrintDialogs.h"

#include "platform/system/ModalLoop.h"
#include "platform/system/Services.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <vector>

namespace {

// Without the widgets nothing can be asked: the defaults of a common printer, and no dialog confirmed.
class NoPrintDialogs : public PrintDialogs {
public:
    bool hasSession() override { return false; }
    printformat::PageFormat defaultPageFormat() override { return {}; }
    printformat::PrintSettings defaultPrintSettings() override { return {}; }
    bool pageSetup(printformat::PageFormat&) override {
        services::systemLog(QStringLiteral("page setup dialog: no dialogs installed"));
        return false;
    }
    bool print(printformat::PrintSettings&, printformat::PageFormat&) override {
        services::systemLog(QStringLiteral("print dialog: no dialogs installed"));
        return false;
    }
};

std::shared_ptr<PrintDialogs>& dialogSlot() {
    static std::shared_ptr<PrintDialogs> slot = std::make_shared<NoPrintDialogs>();
    return slot;
}

void applySettings(QPrinter& printer, const printformat::PrintSettings& settings) {
    const printformat::PrintSettings s = settings.clamped();
    if (!s.printer.isEmpty()) printer.setPrinterName(s.printer);
    printer.setCopyCount(s.copies);
    printer.setOutputFileName(s.outputFile); // a file name makes the output a PDF file
}

printformat::PrintSettings settingsOf(const QPrinter& printer) {
    printformat::PrintSettings s;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    s.outputFile = toFile ? printer.outputFileName() : QString();
    s.printer = toFile ? QString() : printer.printerName();
    s.copies = printer.copyCount();
    return s.clamped();
}

// Qt's paper panel (the page setup dialog, and the Properties of the print dialog) lists standard sizes only
// and falls back to its first, Letter, for a paper of any other size: confirmed, it hands Letter back. While
// one of these dialogs runs, the keeper chooses the panel's own "Custom" entry with the given paper's width
// and height when the panel first shows, as the user would, so the panel shows the paper it was given and a
// confirmation keeps it. It also tells whether a panel was confirmed: in the print dialog the paper changes
// only through the Properties, and when they were never opened Qt reads the paper from a panel it builds
// unseen at the end, with that same fallback.
class PaperKeeper : public QObject {
public:
    explicit PaperKeeper(const QPageLayout& given) : m_given(given) { qApp->installEventFilter(this); }
    ~PaperKeeper() override { qApp->removeEventFilter(this); }
    PaperKeeper(const PaperKeeper&) = delete;
    PaperKeeper& operator=(const PaperKeeper&) = delete;

    // Whether a paper panel that still exists was confirmed.
    bool confirmed() const {
        for (const Panel& p : m_panels)
            if (p.dialog && p.confirmed) return true;
        return false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched)) firstShow(dialog);
        return false;
    }

private:
    struct Panel {
        QPointer<QDialog> dialog;
        bool confirmed = false;
    };

    void firstShow(QDialog* dialog) {
        for (const Panel& p : m_panels)
            if (p.dialog == dialog) return;
        auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        if (!sizes) return;
        m_panels.push_back({dialog, false});
        const std::size_t index = m_panels.size() - 1;
        connect(dialog, &QDialog::accepted, this, [this, index] { m_panels[index].confirmed = true; });
        if (m_given.pageSize().id() == QPageSize::Custom) showCustomPaper(*dialog, *sizes);
    }

    void showCustomPaper(QDialog& dialog, QComboBox& sizes) const {
        auto* units = dialog.findChild<QComboBox*>(QStringLiteral("unitCombo"));
        auto* width = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
        auto* height = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
        if (!units || !width || !height || !units->currentData().canConvert<QPageLayout::Unit>()) return;
        // The custom entry is the one that carries no page size; a printer without custom sizes has none.
        int custom = -1;
        for (int i = 0; i < sizes.count(); ++i)
            if (!sizes.itemData(i).value<QPageSize>().isValid()) custom = i;
        if (custom < 0) return;
        // The panel's fields are in its own unit, the paper as it lies.
        const QSizeF paper = m_given.fullRect(units->currentData().value<QPageLayout::Unit>()).size();
        sizes.setCurrentIndex(custom);
        width->setValue(paper.width());
        height->setValue(paper.height());
    }

    QPageLayout m_given;
    std::vector<Panel> m_panels;
};

} // namespace

bool QtPrintDialogs::hasSession() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

printformat::PageFormat QtPrintDialogs::defaultPageFormat() {
    QPrinter printer;
    return printformat::PageFormat::fromPageLayout(printer.pageLayout());
}

printformat::PrintSettings QtPrintDialogs::defaultPrintSettings() {
    QPrinter printer;
    return settingsOf(printer);
}

bool QtPrintDialogs::pageSetup(printformat::PageFormat& format) {
    QPrinter printer;
    printer.setPageLayout(format.toPageLayout());
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    PaperKeeper keeper(format.toPageLayout());
    const ModalLoop loop([&dialog] { dialog.reject(); });
    if (dialog.exec() != QDialog::Accepted) return false;
    format = printformat::PageFormat::fromPageLayout(printer.pageLayout());
    return true;
}

bool QtPrintDialogs::print(printformat::PrintSettings& settings, printformat::PageFormat& format) {
    QPrinter printer;
    applySettings(printer, settings);
    printer.setPageLayout(format.toPageLayout());
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The booklet prints whole: no page range, no current page, no selection.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    PaperKeeper keeper(format.toPageLayout());
    const ModalLoop loop([&dialog] { dialog.reject(); });
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = settingsOf(printer);
    if (keeper.confirmed()) format = printformat::PageFormat::fromPageLayout(printer.pageLayout());
    return true;
}

namespace services {

PrintDialogs& printDialogs() {
    return *dialogSlot();
}

void setPrintDialogs(std::shared_ptr<PrintDialogs> dialogs) {
    dialogSlot() = dialogs ? std::move(dialogs) : std::make_shared<NoPrintDialogs>();
}

} // namespace services
