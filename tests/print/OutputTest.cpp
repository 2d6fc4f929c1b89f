// Printer output: a PDF file through the print-to-file path, CUPS against a scripted scheduler, against real
// local queues when the test scripts have started them (one that prints, one that holds the job to read its
// attributes back), and the print run's guard and yield.
#include "Booklets.h"
#include "platform/print/FourUp.h"
#include "platform/print/PrintMessages.h"
#include "platform/print/PrintOutput.h"
#include "platform/print/PrintRun.h"
#include "support/Doubles.h"
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cups/cups.h>
#include <gtest/gtest.h>

using printformat::PrintSettings;

namespace {

// A file that cannot be opened gives empty bytes rather than an error.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A scheduler that records the calls made to it and fails the one it is told to.
class ScriptedCups : public CupsApi {
public:
    // failAt names the one step that fails; None lets every step succeed.
    enum Step { None, Create, Start, Write, Finish };
    Step failAt = None;
    QString defaultName = QStringLiteral("Default_Queue");
    // Each scheduler call except writeData adds a line here, so the cases compare the exact
    // sequence of the job's steps.
    QStringList calls;
    QByteArray received;
    int writes = 0;

    QString defaultPrinter() override {
        calls << QStringLiteral("default");
        return defaultName;
    }
    // Options are recorded as name=value in the order given, after the printer and the title. A
    // failed create returns job 0; otherwise every job is number 42, which the later steps must
    // carry.
    int createJob(const QString& printer, const QString& title, const JobOptions& options) override {
        QStringList words{QStringLiteral("create"), printer, title};
        for (const auto& [name, value] : options)
            words << QString::fromLatin1(name + '=' + value);
        calls << words.join(QLatin1Char(' '));
        return failAt == Create ? 0 : 42;
    }
    bool startDocument(const QString& printer, int job, const QString& name) override {
        calls << QStringLiteral("start %1 %2 %3").arg(printer).arg(job).arg(name);
        return failAt != Start;
    }
    // Every write is counted, failed ones too; only accepted bytes join received.
    bool writeData(const char* data, qsizetype size) override {
        ++writes;
        if (failAt == Write) return false;
        received.append(data, size);
        return true;
    }
    bool finishDocument(const QString& printer) override {
        calls << QStringLiteral("finish %1").arg(printer);
        return failAt != Finish;
    }
    void cancelJob(const QString& printer, int job) override {
        calls << QStringLiteral("cancel %1 %2").arg(printer).arg(job);
    }
    // This text is what the failure messages carry as their reason.
    QString lastError() override { return QStringLiteral("scripted failure"); }
};

// A booklet job's options for three copies, as the scripted scheduler records them.
const QString kJob3 =
    QStringLiteral("Quillmarch copies=3 sides=one-sided print-scaling=none fit-to-page=false");

} // namespace

TEST(PrintToFile, TheSheetsAreWrittenToTheChosenFile) {
    ServiceDoubles doubles;
    testfolders::OnDisk temp; // the older file is replaced in one step on the real disk
    const BookletPage page = letterBooklet();
    PrintSettings settings;
    settings.outputFile = temp.filePath(QStringLiteral("booklet.pdf"));
    // The file already holds other bytes, so the probe can only pass if printing replaced it.
    QFile old(settings.outputFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();

    ASSERT_TRUE(printFourUp(makeBooklet(12, page), 12, page, settings));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    PdfProbe probe(readFile(settings.outputFile));
    ASSERT_TRUE(probe.ok()) << probe.error().toStdString();
    // Twelve booklet pages fit on 3 sheets of four.
    EXPECT_EQ(probe.pageCount(), 3);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), QStringList{"booklet.pdf"}); // nothing left beside it
}

TEST(PrintToFile, AFileThatCannotBeWrittenGivesOneAlertAndLeavesNothing) {
    ServiceDoubles doubles;
    QTemporaryDir temp;
    const BookletPage page = letterBooklet();
    PrintSettings settings;
    // The folder in the path does not exist, so the file cannot be created.
    settings.outputFile = temp.filePath(QStringLiteral("missing folder/booklet.pdf"));
    EXPECT_FALSE(printFourUp(makeBooklet(4, page), 4, page, settings));
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    // Only the start of the alert is compared against the file-failed text for this path, so the
    // reason that follows is not checked.
    EXPECT_TRUE(doubles.alerts->messages[0].startsWith(
        printmsg::kFileFailed.arg(settings.outputFile, QString()).chopped(1)));
    // Not even the missing folder is created.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(PrintToCups, OneJobOfOneDocumentOrACancelledJob) {
    // Four writes are expected for this size, so the data crosses several writeData calls, and
    // received must still match it byte for byte.
    const QByteArray pdf = QByteArray(200 * 1024 + 17, 'x'); // more than one chunk
    const struct {
        const char* why;
        ScriptedCups::Step failAt;
        QString printer;
        QString defaultName;
        QStringList calls;
        // An empty error means the job must succeed; otherwise it is the exact message expected.
        QString error;
    } cases[] = {
        {"printed on the chosen printer",
         ScriptedCups::None,
         "Office",
         "Default_Queue",
         {"create Office " + kJob3, "start Office 42 Quillmarch", "finish Office"},
         {}},
        {"no printer chosen: the default one",
         ScriptedCups::None,
         "",
         "Default_Queue",
         {"default", "create Default_Queue " + kJob3, "start Default_Queue 42 Quillmarch",
          "finish Default_Queue"},
         {}},
        {"no printer at all", ScriptedCups::None, "", "", {"default"}, printmsg::kNoPrinter},
        {"the job is refused",
         ScriptedCups::Create,
         "Office",
         "",
         {"create Office " + kJob3},
         printmsg::kPrinterFailed.arg("Office", "scripted failure")},
        {"the document is refused",
         ScriptedCups::Start,
         "Office",
         "",
         {"create Office " + kJob3, "start Office 42 Quillmarch", "cancel Office 42"},
         printmsg::kPrinterFailed.arg("Office", "scripted failure")},
        {"the data does not get through",
         ScriptedCups::Write,
         "Office",
         "",
         {"create Office " + kJob3, "start Office 42 Quillmarch", "finish Office", "cancel Office 42"},
         printmsg::kPrinterFailed.arg("Office", "scripted failure")},
        {"the scheduler does not take the document",
         ScriptedCups::Finish,
         "Office",
         "",
         {"create Office " + kJob3, "start Office 42 Quillmarch", "finish Office", "cancel Office 42"},
         printmsg::kPrinterFailed.arg("Office", "scripted failure")},
    };
    // The calls show the order the sender keeps. The default printer is asked for only when none
    // is chosen, and when none is found no job is made. A refused create leaves nothing to cancel,
    // and a refused start cancels at once. After a failed write or finish, the document is still
    // finished and then the job is cancelled.
    for (const auto& c : cases) {
        ScriptedCups cups;
        cups.failAt = c.failAt;
        cups.defaultName = c.defaultName;
        PrintSettings settings;
        settings.printer = c.printer;
        // Three copies give the options in kJob3.
        settings.copies = 3;
        QString error;
        const bool sent = sendToCups(cups, pdf, settings, &error);
        EXPECT_EQ(sent, c.error.isEmpty()) << c.why;
        EXPECT_EQ(cups.calls, c.calls) << c.why;
        EXPECT_EQ(error, c.error) << c.why;
        if (sent) {
            EXPECT_EQ(cups.received, pdf) << c.why;
            // Writes are counted only when the job went through.
            EXPECT_EQ(cups.writes, 4) << c.why;
        }
    }
}

TEST(PrintToCups, AFailedJobGivesOneAlert) {
    ServiceDoubles doubles;
    auto cups = std::make_shared<ScriptedCups>();
    cups->failAt = ScriptedCups::Write;
    // printFourUp reaches the scheduler through the installed service, which is unset again before
    // the checks.
    services::setCups(cups);
    const BookletPage page = letterBooklet();
    EXPECT_FALSE(printFourUp(makeBooklet(4, page), 4, page, {}));
    services::setCups(nullptr);
    // With no printer chosen, the default queue's name appears in the alert.
    EXPECT_EQ(doubles.alerts->messages,
              QStringList{printmsg::kPrinterFailed.arg("Default_Queue", "scripted failure")});
}

// Run by tests/print/real_cups.sh once it has started a private scheduler with a queue that writes PDF files.
TEST(RealCups, TheQueueReceivesTheSheets) {
    const QString queue = qEnvironmentVariable("QM_CUPS_QUEUE");
    const QString outDir = qEnvironmentVariable("QM_CUPS_OUTDIR");
    // Both values come from the script that starts the scheduler; without them the test is skipped
    // rather than failed.
    if (queue.isEmpty() || outDir.isEmpty()) GTEST_SKIP() << "no local CUPS queue (run by real_cups.sh)";
    ServiceDoubles doubles;
    const BookletPage page = letterBooklet();
    PrintSettings settings;
    settings.printer = queue;
    ASSERT_TRUE(printFourUp(makeBooklet(8, page), 8, page, settings));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());

    // The queue's backend writes the printed file when the job is done.
    QElapsedTimer waited;
    waited.start();
    QString printed;
    // The output folder is polled every 100 ms, for up to a minute, for a PDF.
    while (printed.isEmpty() && waited.elapsed() < 60000) {
        const QStringList files = QDir(outDir).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (!files.isEmpty())
            printed = QDir(outDir).filePath(files.first());
        else
            QThread::msleep(100);
    }
    ASSERT_FALSE(printed.isEmpty()) << "no file from the queue within a minute";
    // The file may still be growing: wait until qpdf reads it whole.
    for (int i = 0; i < 50 && !PdfProbe(readFile(printed)).ok(); ++i)
        QThread::msleep(100);
    // After at most 50 tries, 100 ms apart, the file is read once more for the checks.
    PdfProbe probe(readFile(printed));
    ASSERT_TRUE(probe.ok()) << probe.error().toStdString();
    // Eight booklet pages make 2 sheets.
    EXPECT_EQ(probe.pageCount(), 2);
}

namespace {

// The attributes of a job as the scheduler keeps them, each as "name=text" ("sides=one-sided"), in the order
// of `names`; a name the job lacks is left out.
std::optional<QStringList> jobAttributes(int job, const QStringList& names) {
    // The request names the job by its URI on the local scheduler, with the current user as
    // requester.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest frees the request. A null response leaves its reason in cupsLastErrorString,
    // which the caller prints.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) return std::nullopt;
    QStringList found;
    for (const QString& name : names) {
        // IPP_TAG_ZERO accepts the attribute whatever its value type.
        if (ipp_attribute_t* attr = ippFindAttribute(response, name.toUtf8().constData(), IPP_TAG_ZERO)) {
            char text[256];
            // The value is written as text into 256 bytes and cut short if it is longer.
            ippAttributeString(attr, text, sizeof text);
            found << name + QLatin1Char('=') + QString::fromUtf8(text);
        }
    }
    // The response is freed here; only the copied strings leave the function.
    ippDelete(response);
    return found;
}

} // namespace

// Run by tests/print/held_cups_job.sh once it has started a private scheduler with a stopped queue, where a
// job waits with the attributes it was sent.
TEST(HeldCupsJob, ABookletJobIsOneSidedAndUnscaledWithItsCopies) {
    const QString queue = qEnvironmentVariable("QM_CUPS_HELD_QUEUE");
    if (queue.isEmpty()) GTEST_SKIP() << "no local CUPS queue (run by held_cups_job.sh)";
    ServiceDoubles doubles;
    const BookletPage page = letterBooklet();
    PrintSettings settings;
    settings.printer = queue;
    settings.copies = 3;
    ASSERT_TRUE(printFourUp(makeBooklet(4, page), 4, page, settings));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join(" / ").toStdString();

    cups_job_t* jobs = nullptr;
    // This lists every job on the held queue, finished or not; there must be exactly one, the job
    // just sent.
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    // The id is read before the list is freed, and 0 stands when the count is not one.
    const int job = count == 1 ? jobs[0].id : 0;
    // The list is freed before the ASSERT, which would otherwise return with the list still held.
    cupsFreeJobs(count, jobs);
    ASSERT_EQ(count, 1) << cupsLastErrorString();
    const QStringList expected{"copies=3", "sides=one-sided", "print-scaling=none", "fit-to-page=false"};
    QStringList names;
    // The attribute names are the parts before '=' of the expected pairs, asked for in the same
    // order.
    for (const QString& e : expected)
        names << e.section(QLatin1Char('='), 0, 0);
    const std::optional<QStringList> kept = jobAttributes(job, names);
    ASSERT_TRUE(kept.has_value()) << cupsLastErrorString();
    EXPECT_EQ(*kept, expected);
    // The last argument purges the job, so the stopped queue is left empty.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), job, 1);
}

TEST(PrintRun, OneRunAtATimeAndItsYieldRunsTheEventLoop) {
    EXPECT_FALSE(PrintRun::active());
    bool timerRan = false;
    // A zero-time timer waits in the event queue until events are processed.
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    printYield(); // outside a print: nothing
    // Outside a run printYield processed no events, so the timer has not fired.
    EXPECT_FALSE(timerRan);
    {
        PrintRun run;
        ASSERT_TRUE(run.running());
        EXPECT_TRUE(PrintRun::active());
        // A second run begun while one is active does not run.
        PrintRun second;
        EXPECT_FALSE(second.running());
        // Inside a run each yield processes pending events, so the timer fires within five tries.
        for (int i = 0; i < 5 && !timerRan; ++i)
            printYield();
        EXPECT_TRUE(timerRan);
    }
    // The active state ends with the run's scope.
    EXPECT_FALSE(PrintRun::active());
}
