// The booklet of each whole generated store (every category shown, every pending step printed) printed into
// a PDF file on letter paper, as File > Print does after the dialogs: the print list filled from the store,
// the pages drawn into memory, imposed four to a sheet and written to the file. Its time and the process's
// peak memory; and the print list's fill beside the same rows read by one hand-written query, prepared once.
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

using namespace DatabaseMethods;

namespace {

void Store_PrintList(benchmark::State& st, const StoreSize& size) {
    windowOn(size);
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
struct RawPrintList {
    RawStatement q;
    explicit RawPrintList(sqlite3* db)
        : q(db, "SELECT c.description, c.mycolor, g.description, s.description FROM categories AS c "
                "JOIN steps AS g ON g.cat_id = c.category_id AND g.parent_id = 0 AND "
                "IFNULL(g.completiondate, '') = '' LEFT JOIN steps AS s ON s.parent_id = g.step_id "
                "AND IFNULL(s.completiondate, '') = '' WHERE c.onview = 1 ORDER BY c.myorder, "
                "g.myorder, g.step_id, s.myorder") {}
    QVector<QStringList> read() {
        QVector<QStringList> out;
        QString category, goal;
        const auto text = [&](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, i)),
                                     sqlite3_column_bytes(q.s, i));
        };
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            if (text(0) != category) out.append({category = text(0), text(1), QStringLiteral("cat")});
            if (text(2) != goal) out.append({goal = text(2), text(1), QStringLiteral("goal")});
            if (sqlite3_column_type(q.s, 3) != SQLITE_NULL)
                out.append({text(3), text(1), QStringLiteral("step")});
        }
        sqlite3_reset(q.s);
        return out;
    }
};

void Raw_PrintList(benchmark::State& st, const StoreSize& size) {
    RawPrintList& raw = onWindowStore<RawPrintList>(size);
    qsizetype rows = 0;
    for (auto _ : st) {
        const QVector<QStringList> out = raw.read();
        rows = out.size();
        benchmark::DoNotOptimize(out);
    }
    st.counters["rows"] = static_cast<double>(rows);
}

void Booklet_WholeStoreToAPdfFile(benchmark::State& st, const StoreSize& size) {
    windowOn(size);
    winMain& w = winMain::get();
    printformat::PageFormat letter;
    letter.paper = QSizeF(612, 792);
    letter.margins = QMarginsF(18, 18, 18, 18);
    printformat::PrintSettings settings;
    settings.outputFile = BenchStore::folder() + QStringLiteral("/booklet-%1.pdf").arg(size.label);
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
    st.counters["peak_MB"] = peakMemoryMB();
}

} // namespace

int main(int argc, char** argv) {
    registerForEachSize("Store/print list, whole store", Store_PrintList);
    registerForEachSize("Raw/print list, whole store", Raw_PrintList);
    registerForEachSize("booklet of the whole store to a PDF file", Booklet_WholeStoreToAPdfFile,
                        [](benchmark::internal::Benchmark* b) { b->Iterations(1)->Repetitions(3); });
    return runWithRatiosInWindow(argc, argv, [] {});
}
