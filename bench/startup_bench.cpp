// The real program started offscreen on a copy of each store, in a home of its own, until its window's first
// paint (as it reports it with --timings): from the start of the process to the window shown, the 0.5 s
// pause included. The peak memory of the process at that moment is given beside it, and once per store its
// peak once settled: after the goal list's rest and the search's names, read right after the first paint.
#include "benchstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The process's peak resident memory, in MB.
double peakOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The processor time the process has spent so far (its own threads), in ms.
double processorMsOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command's name in parentheses: utime and stime are the 12th and 13th of them.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Longer than what the program does right after its first paint takes on the largest store.
constexpr qint64 kSettling = 3000;

void StartToWindow(benchmark::State& st, const StoreSize& size) {
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/data/Quillmarch");
    QDir().mkpath(data);
    QDir().mkpath(home.path() + QStringLiteral("/config"));
    QFile::copy(BenchStore::cached(size), data + QStringLiteral("/QuillmarchData.rsd"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    double peak = 0, settled = 0;
    static std::set<std::string> settledOnce;
    std::vector<double> processor;
    QByteArray report;
    for (auto _ : st) {
        QProcess program;
        program.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(QM_BINARY), {QStringLiteral("--timings")});
        QByteArray err;
        while (!err.contains("first paint at") && program.state() != QProcess::NotRunning &&
               clock.elapsed() < 20000) {
            program.setReadChannel(QProcess::StandardError);
            program.waitForReadyRead(20);
            err += program.readAllStandardError();
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        st.SetIterationTime(seconds);
        peak = std::max(peak, peakOf(program.processId()));
        processor.push_back(processorMsOf(program.processId()));
        report = err;
        if (settledOnce.insert(size.label).second) {
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < kSettling && program.state() != QProcess::NotRunning)
                program.waitForFinished(100);
            settled = peakOf(program.processId());
        }
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM); // quits as the session's end does
        if (!program.waitForFinished(10000)) program.kill();
        if (!err.contains("first paint at")) st.SkipWithError("the window was never painted");
    }
    st.counters["peak MB"] = peak;
    if (settled > 0) st.counters["settled MB"] = settled;
    // What a machine without other work would add to the 0.5 s pause: the processor time before the first
    // paint (the pause itself sleeps).
    std::sort(processor.begin(), processor.end());
    if (!processor.empty()) st.counters["processor ms"] = processor[processor.size() / 2];
    std::fprintf(stderr, "%s", report.constData()); // the phases of the last start
}

} // namespace

int main(int argc, char** argv) {
    registerForEachSize("Store/start to window shown", StartToWindow,
                        [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(1); });
    return runWithRatios(argc, argv);
}
