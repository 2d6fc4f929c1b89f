#pragma once
// Where the imposed sheets go: a PDF file (the print dialog's file output), a printer through CUPS, or memory
// in tests. Each sits behind a seam: the output itself, and CUPS's C API below the printer output.
#include "platform/print/PageFormat.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

// Job attributes by name and value, in the form of CUPS's options ("sides", "one-sided").
using JobOptions = QList<QPair<QByteArray, QByteArray>>;

// What every booklet job asks of the printer besides its copies: the sheets are folded into a booklet, so
// they print on one side each and at their own size, neither scaled nor fitted to the paper.
JobOptions bookletJobOptions(int copies);

// The calls of CUPS's C API that printing makes, on the scheduler that CUPS is set up to use.
class CupsApi {
public:
    virtual ~CupsApi() = default;
    // The default destination's name; empty when there is none.
    virtual QString defaultPrinter() = 0;
    // The new job's id; 0 or less on failure.
    virtual int createJob(const QString& printer, const QString& title, const JobOptions& options) = 0;
    virtual bool startDocument(const QString& printer, int job, const QString& name) = 0;
    virtual bool writeData(const char* data, qsizetype size) = 0;
    // Ends the document and the request; false when the scheduler did not take it.
    virtual bool finishDocument(const QString& printer) = 0;
    virtual void cancelJob(const QString& printer, int job) = 0;
    // Why the last call failed.
    virtual QString lastError() = 0;
};

class LibCups : public CupsApi {
public:
    QString defaultPrinter() override;
    int createJob(const QString& printer, const QString& title, const JobOptions& options) override;
    bool startDocument(const QString& printer, int job, const QString& name) override;
    bool writeData(const char* data, qsizetype size) override;
    bool finishDocument(const QString& printer) override;
    void cancelJob(const QString& printer, int job) override;
    QString lastError() override;
};

class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    // Sends the PDF as the settings say; false, with a message for the user in `error`, when it did not
    // get there whole.
    virtual bool send(const QByteArray& pdf, const printformat::PrintSettings& settings, QString* error) = 0;
};

// The settings' file when they name one, otherwise their printer (or the default printer) through CUPS.
class SystemPrintOutput : public PrintOutput {
public:
    bool send(const QByteArray& pdf, const printformat::PrintSettings& settings, QString* error) override;
};

// Keeps every document sent, with its settings.
class MemoryPrintOutput : public PrintOutput {
public:
    struct Sent {
        QByteArray pdf;
        printformat::PrintSettings settings;
    };
    QList<Sent> sent;
    bool send(const QByteArray& pdf, const printformat::PrintSettings& settings, QString* error) override;
};

// Writes the file whole or not at all: an existing file is kept until the new one is complete.
bool writePdfFile(const QString& path, const QByteArray& pdf, QString* error);
// One job of one PDF document with the booklet's job options for the settings' copies; a job that fails part
// way is cancelled.
bool sendToCups(CupsApi& cups, const QByteArray& pdf, const printformat::PrintSettings& settings,
                QString* error);

namespace services {
PrintOutput& printOutput();
void setPrintOutput(std::shared_ptr<PrintOutput> output); // nullptr restores the system's
CupsApi& cups();
void setCups(std::shared_ptr<CupsApi> cups); // nullptr restores CUPS itself
} // namespace services
