// The booklet of the whole generated store (5,000 goals, 20,000 steps; every category shown, every pending
// step printed) printed into a PDF file on letter paper, as File > Print does after the dialogs: the print
// list filled from the store, the pages drawn into memory, imposed four to a sheet and written to the file.
// Its time and the process's peak memory; and the print list's fill beside the same rows read by one
// hand-written query.
#include "benchstore.h"

#include "print/BookletPrinter.h"
#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <QFile>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <sqlite3.h>
#include <sys/resource.h>

using namespace DatabaseMethods;

namespace {

struct Fixture : BenchFile {
    Fixture() : BenchFile(kBenchmarkStore, QStringLiteral("booklet.rsd")) {
        connectStore();
        DBpopulateCatsList();
    }
};

Fixture& fx() {
    static Fixture f;
    return f;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void Store_PrintList(benchmark::State& st) {
    fx();
    const ViewInputs view = winMain::get().viewInputs();
    qsizetype rows = 0;
    for (auto _ : st) {
        const PrintList list = DBpopulatePrintGoalsBox(view, 2);
        rows = list.size();
        benchmark::DoNotOptimize(list);
    }
    st.counters["rows"] = static_cast<double>(rows);
}

// The same rows by hand: the shown categories' pending goals, each followed by its pending steps.
void Raw_PrintList(benchmark::State& st) {
    const Fixture& f = fx();
    qsizetype rows = 0;
    for (auto _ : st) {
        RawStatement q(f.raw,
                       "SELECT c.description, c.mycolor, g.description, s.description FROM categories AS c "
                       "JOIN steps AS g ON g.cat_id = c.category_id AND g.parent_id = 0 AND "
                       "IFNULL(g.completiondate, '') = '' LEFT JOIN steps AS s ON s.parent_id = g.step_id "
                       "AND IFNULL(s.completiondate, '') = '' WHERE c.onview = 1 ORDER BY c.myorder, "
                       "g.myorder, g.step_id, s.myorder");
        QVector<QStringList> out;
        QString category, goal;
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            const auto text = [&](int i) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, i)));
            };
            if (text(0) != category) out.append({category = text(0), text(1), QStringLiteral("cat")});
            if (text(2) != goal) out.append({goal = text(2), text(1), QStringLiteral("goal")});
            if (sqlite3_column_type(q.s, 3) != SQLITE_NULL)
                out.append({text(3), text(1), QStringLiteral("step")});
        }
        rows = out.size();
        benchmark::DoNotOptimize(out);
    }
    st.counters["rows"] = static_cast<double>(rows);
}

void Booklet_WholeStoreToAPdfFile(benchmark::State& st) {
    fx();
    winMain& w = winMain::get();
    printformat::PageFormat letter;
    letter.paper = QSizeF(612, 792);
    letter.margins = QMarginsF(18, 18, 18, 18);
    printformat::PrintSettings settings;
    settings.outputFile = BenchStore::folder() + QStringLiteral("/booklet.pdf");
    qint64 bytes = 0;
    for (auto _ : st) {
        BookletInputs in;
        in.list = DBpopulatePrintGoalsBox(w.viewInputs(), 2);
        in.printgrid = true;
        in.printfontstyle = QStringLiteral("Georgia");
        in.today = QDate(2026, 3, 14);
        in.logoFile = printLogoFile();
        in.fontLookup = withSubstitutes({});
        PrintState state;
        if (!printBooklet(letter, settings, in, state)) st.SkipWithError("the booklet was not printed");
        bytes = QFile(settings.outputFile).size();
    }
    QPDF written;
    written.processFile(settings.outputFile.toLocal8Bit().constData());
    st.counters["sheets"] = static_cast<double>(QPDFPageDocumentHelper(written).getAllPages().size());
    st.counters["file_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    st.counters["peak_MB"] = peakMegabytes();
}

BENCHMARK(Store_PrintList)
    ->Name("Store/print list, whole store")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(Raw_PrintList)
    ->Name("Raw/print list, whole store")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(Booklet_WholeStoreToAPdfFile)
    ->Name("booklet of the whole store to a PDF file")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return runWithRatiosInWindow(argc, argv, [] { fx(); });
}
