/*
 * Sends a finished booklet PDF to a file, written whole through QSaveFile, to a printer as one
 * CUPS job, or into memory for tests. SystemPrintOutput takes the file when the settings name one
 * and otherwise goes through sendToCups. sendToCups calls the CupsApi in a fixed order: create the
 * job, start the document, write the data, then finish. The output and the CUPS API each live in a
 * process-wide slot that the services functions read and replace.
 */
#include "platform/print/PrintOutput.h"

#include "platform/print/PrintMessages.h"

#include <QSaveFile>
#include <cups/cups.h>

namespace {

// Built on first use. A reference from printOutput() points at the object held here, so it must
// not be kept past a later setPrintOutput.
std::shared_ptr<PrintOutput>& outputSlot() {
    static std::shared_ptr<PrintOutput> slot = std::make_shared<SystemPrintOutput>();
    return slot;
}

std::shared_ptr<CupsApi>& cupsSlot() {
    static std::shared_ptr<CupsApi> slot = std::make_shared<LibCups>();
    return slot;
}

// A 150000-byte PDF goes to CUPS as writes of 65536, 65536 and 18928 bytes.
constexpr qsizetype kChunk = qsizetype{64} * 1024;

} // namespace

JobOptions bookletJobOptions(int copies) {
    return {{"copies", QByteArray::number(copies)},
            {"sides", "one-sided"},
            {"print-scaling", "none"},
            {"fit-to-page", "false"}};
}

QString LibCups::defaultPrinter() {
    // A null name asks CUPS for the default destination. The name is copied out before the
    // destination is freed.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return {};
    QString name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

int LibCups::createJob(const QString& printer, const QString& title, const JobOptions& options) {
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), title.toUtf8().constData(),
                                  count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    return job;
}

bool LibCups::startDocument(const QString& printer, int job, const QString& name) {
    return cupsStartDocument(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), job, name.toUtf8().constData(),
                             CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
}

bool LibCups::writeData(const char* data, qsizetype size) {
    return cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, static_cast<size_t>(size)) == HTTP_STATUS_CONTINUE;
}

bool LibCups::finishDocument(const QString& printer) {
    // IPP statuses up to this one are the successful ones, so any of them counts as the scheduler
    // taking the document.
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.toUtf8().constData()) <=
           IPP_STATUS_OK_EVENTS_COMPLETE;
}

void LibCups::cancelJob(const QString& printer, int job) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), job, 0);
}

QString LibCups::lastError() {
    return QString::fromUtf8(cupsLastErrorString());
}

bool SystemPrintOutput::send(const QByteArray& pdf, const printformat::PrintSettings& settings,
                             QString* error) {
    // A named file wins over any printer, and CUPS is not contacted at all.
    if (!settings.outputFile.isEmpty()) return writePdfFile(settings.outputFile, pdf, error);
    return sendToCups(services::cups(), pdf, settings, error);
}

bool MemoryPrintOutput::send(const QByteArray& pdf, const printformat::PrintSettings& settings, QString*) {
    sent.append({pdf, settings});
    return true;
}

bool writePdfFile(const QString& path, const QByteArray& pdf, QString* error) {
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
    if (!written && error) *error = printmsg::kFileFailed.arg(path, file.errorString());
    return written;
}

bool sendToCups(CupsApi& cups, const QByteArray& pdf, const printformat::PrintSettings& settings,
                QString* error) {
    const QString printer = settings.printer.isEmpty() ? cups.defaultPrinter() : settings.printer;
    if (printer.isEmpty()) {
        if (error) *error = printmsg::kNoPrinter;
        return false;
    }
    // The reason is read first because the finish and cancel calls that follow would replace
    // CUPS's last error. `finish` is true only once data has gone out, so the open request is
    // ended before the job is cancelled. A job of 0 or less does not exist and is not cancelled.
    const auto failed = [&](int job, bool finish) {
        const QString why = cups.lastError();
        if (finish) cups.finishDocument(printer);
        if (job > 0) cups.cancelJob(printer, job);
        if (error) *error = printmsg::kPrinterFailed.arg(printer, why);
        return false;
    };
    const int job =
        cups.createJob(printer, printmsg::kJobTitle, bookletJobOptions(settings.clamped().copies));
    if (job <= 0) return failed(0, false);
    if (!cups.startDocument(printer, job, printmsg::kJobTitle)) return failed(job, false);
    // An empty PDF writes nothing, and the document is still finished.
    for (qsizetype at = 0; at < pdf.size(); at += kChunk)
        if (!cups.writeData(pdf.constData() + at, std::min(kChunk, pdf.size() - at)))
            return failed(job, true);
    if (!cups.finishDocument(printer)) return failed(job, false);
    return true;
}

namespace services {

PrintOutput& printOutput() {
    return *outputSlot();
}
void setPrintOutput(std::shared_ptr<PrintOutput> output) {
    // nullptr puts a new SystemPrintOutput in the slot rather than leaving the slot empty.
    outputSlot() = output ? std::move(output) : std::make_shared<SystemPrintOutput>();
}
CupsApi& cups() {
    return *cupsSlot();
}
void setCups(std::shared_ptr<CupsApi> cups) {
    cupsSlot() = cups ? std::move(cups) : std::make_shared<LibCups>();
}

} // namespace services
