#pragma once
// The system's page setup and print dialogs behind a seam, like the alerts: the program installs the real
// dialogs at start-up (QtPrintDialogs), tests install a double that records and answers. Until then there is
// no print session: no dialog is shown and every dialog counts as cancelled.
#include "platform/print/PageFormat.h"

#include <memory>

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // Whether the print system offers a print session: without one nothing can be set up or printed.
    virtual bool hasSession() = 0;
    // What the print system gives an unset page format or unset print settings.
    virtual printformat::PageFormat defaultPageFormat() = 0;
    virtual printformat::PrintSettings defaultPrintSettings() = 0;
    // The page setup dialog on `format`: true when confirmed, and `format` then holds the choices.
    virtual bool pageSetup(printformat::PageFormat& format) = 0;
    // The print dialog: true when the user chose to print, and both then hold the choices (the printer or a
    // PDF file, the copies, the paper).
    virtual bool print(printformat::PrintSettings& settings, printformat::PageFormat& format) = 0;
};

// QPageSetupDialog and QPrintDialog over a QPrinter set from the stored choices, modal to the active window.
class QtPrintDialogs : public PrintDialogs {
public:
    bool hasSession() override; // the dialogs need the application's widgets
    printformat::PageFormat defaultPageFormat() override;
    printformat::PrintSettings defaultPrintSettings() override;
    bool pageSetup(printformat::PageFormat& format) override;
    bool print(printformat::PrintSettings& settings, printformat::PageFormat& format) override;
};

namespace services {
PrintDialogs& printDialogs();
void setPrintDialogs(std::shared_ptr<PrintDialogs> dialogs); // nullptr: no dialogs
} // namespace services
