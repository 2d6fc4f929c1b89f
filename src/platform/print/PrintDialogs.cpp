#include "platform/print/PrintDialogs.h"

#include "platform/system/Services.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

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
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = settingsOf(printer);
    format = printformat::PageFormat::fromPageLayout(printer.pageLayout());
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
