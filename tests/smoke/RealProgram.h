#pragma once
// The real program in a temporary home, offscreen or on a virtual X display driven by xdotool as a user's
// keyboard would drive it.
#include "platform/sql/Database.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>

// A home of its own: the store, the preferences and the lock beside the store. It lies in the tests'
// temporary folder, or in `folder` (testfolders::disk() for a test of what a kill leaves on the disk).
class ProgramHome {
public:
    explicit ProgramHome(const QString& folder = QDir::tempPath())
        : m_dir(folder + QStringLiteral("/quillmarch-home-XXXXXX")) {
        QDir().mkpath(m_dir.path() + "/config");
    }
    QString path() const { return m_dir.path(); }
    QString store() const { return path() + "/data/Quillmarch/QuillmarchData.rsd"; }
    QString lock() const { return store() + ".lock"; }
    QString prefs() const { return path() + "/config/Quillmarch Preferences"; }
    QProcessEnvironment environment(const QString& display = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path());
        env.insert("XDG_DATA_HOME", path() + "/data");
        env.insert("XDG_CONFIG_HOME", path() + "/config");
        if (display.isEmpty()) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.insert("DISPLAY", display);
        }
        return env;
    }
    // The store exists with its four tables and its first category: opening has run.
    bool storeReady() const {
        if (!QFile::exists(store())) return false;
        Database db;
        if (!db.connect(store())) return false;
        auto rs = db.select("SELECT description FROM categories");
        return db.tableList().value_or(QStringList()).size() == 4 && rs && !rs->eof();
    }

private:
    QTemporaryDir m_dir;
};

inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The names of the goals and steps in a store, in the order they were made.
inline QStringList storedNames(const QString& store) {
    QStringList names;
    Database db;
    if (!db.connect(store)) return {"(no store)"};
    auto rs = db.select("SELECT description FROM steps ORDER BY step_id");
    for (; rs && !rs->eof(); rs->moveNext())
        names << rs->text(1);
    return names;
}

// What another program holds of the store, so that a write must wait for it: its write lock, or a read it
// does not end (which a commit waits for).
struct OtherProgramHold {
    const char* holds;
    bool (*take)(Database&);
};
inline const OtherProgramHold kOtherProgramHolds[] = {
    {"its write lock", [](Database& db) { return db.execute("BEGIN IMMEDIATE"); }},
    {"a read",
     [](Database& db) { return db.execute("BEGIN") && db.select("SELECT count(*) FROM steps") != nullptr; }},
};

// One run of the program.
class Program {
public:
    // `extra` adds to the home's environment, or replaces a variable of it.
    explicit Program(const ProgramHome& home, const QString& display = {},
                     const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = home.environment(display);
        env.insert(extra);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~Program() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // With "--timings" the program tells on standard error when its window is first painted (painted()).
    bool start(const QStringList& args = {}) {
        if (args.contains("--timings")) m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(QM_BINARY), args);
        return m_process.waitForStarted(10000);
    }
    // Start-up is over: the window has shown and been painted. Only a run started with "--timings" says so.
    bool painted(int ms = 30000) {
        return QTest::qWaitFor(
            [&] {
                m_errors += m_process.readAllStandardError();
                return m_errors.contains("first paint at");
            },
            ms);
    }
    qint64 pid() const { return m_process.processId(); }
    void signal(int sig) { ::kill(static_cast<pid_t>(pid()), sig); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Ended by itself within `ms`, normally, with exit status `status`.
    bool endsWith(int status, int ms = 15000) {
        return m_process.waitForFinished(ms) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == status;
    }
    bool endsCleanly(int ms = 15000) { return endsWith(0, ms); }
    // The window's thread sleeps in the store's wait for another program's lock: its only sleep but the
    // event loop's poll. Where the kernel does not tell what a thread waits in, the time a slow machine
    // takes to get there stands in for the sign.
    bool waitsForTheStore(int ms = 15000) {
        const QString wchan = QStringLiteral("/proc/%1/wchan").arg(pid());
        const QByteArray told = bytesOf(wchan).trimmed();
        if (told.isEmpty() || told == "0") {
            QTest::qWait(800);
            return running();
        }
        return QTest::qWaitFor([&] { return bytesOf(wchan).contains("nanosleep"); }, ms);
    }

private:
    QProcess m_process;
    QByteArray m_errors;
};

// A virtual X display with xdotool, when both are installed.
class VirtualDisplay {
public:
    // How long a window may take to show: only one that never shows takes that long, however loaded the
    // machine.
    static constexpr int kShowsWithin = 60000;
    static QString missing() {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QStringLiteral("%1 is not installed").arg(tool);
        return {};
    }
    VirtualDisplay() {
        // A server whose display cannot be reached (seen when other test runs shared the machine) is left
        // for another.
        for (int attempt = 0; attempt < 3 && m_display.isEmpty(); ++attempt) {
            if (attempt > 0) stop();
            // Without -noreset the server starts over whenever its last client leaves, as each program and
            // xdotool run does, and a program that connects just then can be turned away.
            m_server.start(
                "Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
            if (!m_server.waitForStarted(10000)) return;
            // The server writes its display number once it takes connections.
            if (!QTest::qWaitFor([&] { return m_server.canReadLine(); }, 15000)) continue;
            const QByteArray number = m_server.readLine().trimmed();
            if (!number.isEmpty()) m_display = ":" + QString::fromLatin1(number);
            if (!m_display.isEmpty() && !xdotool({"getdisplaygeometry"})) m_display.clear();
        }
    }
    ~VirtualDisplay() {
        stop();
        // What the server said, for a case that failed on its display.
        if (::testing::Test::HasFailure())
            std::cerr << "[Xvfb " << m_display.toStdString() << "] "
                      << m_server.readAllStandardError().toStdString() << std::endl;
    }
    QString display() const { return m_display; }

    // Runs xdotool on this display; its output, or nothing when it failed or took longer than `ms`.
    std::optional<QString> xdotool(const QStringList& args, int ms = 15000) const {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        tool.setProcessEnvironment(env);
        tool.start("xdotool", args);
        if (!tool.waitForFinished(ms) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
            tool.kill();
            tool.waitForFinished(1000);
            return std::nullopt;
        }
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }
    // The visible windows of process `pid` now; nothing when the search failed, as it does when the process
    // shows none, or when one of its windows went away while xdotool looked at it.
    std::optional<QStringList> visibleWindows(qint64 pid) const {
        const auto found = xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)}, 5000);
        if (!found) return std::nullopt;
        return found->split('\n', Qt::SkipEmptyParts);
    }
    // Whether process `pid` still runs: one that ended shows no window however long it is waited for.
    static bool alive(qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        const qsizetype state = line.lastIndexOf(')') + 2; // the name in parentheses may hold anything
        return state > 1 && state < line.size() && line.at(state) != 'Z' && line.at(state) != 'X';
    }
    // The first visible window of process `pid`, waiting for it to appear while the process runs. A search
    // that fails (a window of the program's that went away while xdotool looked at it) is made again until
    // the deadline.
    QString windowOf(qint64 pid) const {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                found = visibleWindows(pid).value_or(QStringList()).value(0);
                return !found.isEmpty() || !alive(pid);
            },
            kShowsWithin);
        return found;
    }
    // A visible window of process `pid` other than `main` (a dialog it opened), waiting for it to appear;
    // empty when none shows.
    QString otherWindowOf(qint64 pid, const QString& main) const {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                for (const QString& w : visibleWindows(pid).value_or(QStringList()))
                    if (w != main) found = w;
                return !found.isEmpty() || !alive(pid);
            },
            kShowsWithin);
        return found;
    }
    // Whether `window` of process `pid` is gone from the screen, waiting for it to go.
    bool gone(qint64 pid, const QString& window) const {
        return QTest::qWaitFor(
            [&] {
                const auto windows = visibleWindows(pid);
                return windows && !windows->contains(window);
            },
            kShowsWithin);
    }
    // Drags with the left button from `from` to `to` in `window` (from its top-left corner), moving in steps
    // as a hand does, so that the drag begins and its target sees it come.
    bool drag(const QString& window, QPoint from, QPoint to) const {
        QStringList args{
            "mousemove", "--window", window, QString::number(from.x()), QString::number(from.y()),
            "mousedown", "1"};
        constexpr int kSteps = 10;
        for (int k = 1; k <= kSteps; ++k) {
            const QPoint at = from + (to - from) * k / kSteps;
            args << "sleep"
                 << "0.03"
                 << "mousemove"
                 << "--window" << window << QString::number(at.x()) << QString::number(at.y());
        }
        args << "sleep"
             << "0.05"
             << "mouseup"
             << "1";
        return xdotool({"windowfocus", "--sync", window}) && xdotool(args);
    }
    // Clicks at `at` in `window` (from its top-left corner, the menu bar included) with the left button, once
    // the window has the focus.
    bool click(const QString& window, QPoint at) const {
        return xdotool({"windowfocus", "--sync", window}) &&
               xdotool({"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y())}) &&
               xdotool({"click", "1"});
    }
    // The size of `window`, its menu bar included.
    QSize sizeOf(const QString& window) const {
        const auto shell = xdotool({"getwindowgeometry", "--shell", window});
        QSize size;
        for (const QString& line : shell.value_or(QString()).split('\n')) {
            if (line.startsWith("WIDTH=")) size.setWidth(line.mid(6).toInt());
            if (line.startsWith("HEIGHT=")) size.setHeight(line.mid(7).toInt());
        }
        return size;
    }
    // Types `keys` ("ctrl+q", "Return") into `window` as the user's keyboard does: the window takes the
    // keyboard focus and the keys go through the X server's input.
    bool type(const QString& window, const QString& keys) const {
        return xdotool({"windowfocus", "--sync", window}) && xdotool({"key", "--clearmodifiers", keys});
    }
    // Types `text` into `window` character by character, as the user would.
    bool write(const QString& window, const QString& text) const {
        return xdotool({"windowfocus", "--sync", window}) &&
               xdotool({"type", "--clearmodifiers", "--delay", "20", text});
    }

private:
    void stop() {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    QProcess m_server;
    QString m_display;
};

// A case that drives the real program on a virtual X display of its own: skipped where Xvfb or xdotool is
// missing. `startWithWindow` starts the program in the case's home and waits for its main window.
template <typename Base = ::testing::Test> class OnDisplay : public Base {
protected:
    void SetUp() override {
        if (const QString why = VirtualDisplay::missing(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString() << ": typing into the real window needs a virtual X display";
        ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    }
    void startWithWindow(const QProcessEnvironment& extra = {}) {
        program.emplace(home, x.display(), extra);
        ASSERT_TRUE(program->start());
        window = x.windowOf(program->pid());
        ASSERT_FALSE(window.isEmpty()) << "the window never showed";
    }

    VirtualDisplay x;
    ProgramHome home;
    std::optional<Program> program;
    QString window; // the main window, once started
};
