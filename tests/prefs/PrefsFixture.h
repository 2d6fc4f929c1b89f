/*
 * Gives each preferences test its own temporary folder and routes every preferences hook to
 * fixture members, so a test steers window visibility, the completed-box state, the nine grid step
 * ids and the screen size by setting those members before it loads. loadDict wraps a body in plist
 * and dict, writes it and hands off to loadFile, which runs openprefs on a new object each time.
 * fields turns every field into text so expectFields can check it against a table, and
 * expectUsable checks what every load must leave. SetUp must run before any load, and TearDown
 * clears the hooks and the log sink, both of which capture this.
 */
#pragma once
// A temporary preferences folder, a shown or hidden main window and a fixed screen for one test.
#include "prefs/PrefsMessages.h"
#include "prefs/QMpreferences.h"
#include "support/Doubles.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PrefsTest : public ::testing::Test {
protected:
    PrefsTest() = default;
    // Places the temporary folder under the given folder instead of the system's temporary
    // location; QTemporaryDir replaces the XXXXXX with a unique suffix.
    explicit PrefsTest(const QString& folder) : temp(folder + QStringLiteral("/quillmarch-prefs-XXXXXX")) {}

    QTemporaryDir temp;
    ServiceDoubles doubles;
    QStringList logLines;
    bool windowShown = false;
    bool showCompletedBox = false;
    // Returned by the grid-step hook; starts as nine zeros.
    std::array<qint32, 9> cells{};
    // The screen size the geometry repair reads; 1001 x 777 gives kScreenGeometry's figures.
    QSize screen{1001, 777};

    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        PrefsHooks& h = prefsHooks();
        h.preferencesFolder = [this] { return folder(); };
        h.mainWindowVisible = [this] { return windowShown; };
        h.showCompleted = [this] { return showCompletedBox; };
        h.gridStepIds = [this] { return cells; };
        h.availableScreenSize = [this] { return screen; };
        services::setSystemLogSink([this](const QString& line) { logLines << line; });
    }
    void TearDown() override {
        // The hook lambdas capture this, so they are cleared before the fixture is destroyed, and
        // the next test starts with empty hooks.
        prefsHooks() = PrefsHooks{};
        services::setSystemLogSink({});
    }

    // Only writeFile creates this folder, so a test that loads without writing finds no file and
    // gets the first-run values.
    QString folder() const { return temp.filePath(QStringLiteral("config")); }
    QString file() const { return folder() + QLatin1Char('/') + prefsmsg::kFileName; }

    // Truncates any earlier file, and the QFile closes as it leaves scope, so the bytes are on
    // disk before the next load; a failed open ends only this helper.
    void writeFile(const QByteArray& bytes) const {
        QDir().mkpath(folder());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Preferences read from a file whose "dict" holds `dictBody`.
    QMpreferences loadDict(const QByteArray& dictBody) {
        writeFile("<?xml version=\"1.0\"?>\n<plist><dict>" + dictBody + "</dict></plist>\n");
        return loadFile();
    }
    QMpreferences loadFile() const {
        QMpreferences p;
        p.openprefs();
        return p;
    }
};

// Every field as text, so a table of cases can name the fields it expects.
inline QMap<QString, QString> fields(const QMpreferences& p) {
    const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    const auto n = [](qint32 v) { return QString::number(v); };
    // Colours compare by name(), the lowercase #rrggbb form.
    QMap<QString, QString> m{
        {"winwidth", n(p.winwidth)},
        {"winheight", n(p.winheight)},
        {"wintop", n(p.wintop)},
        {"winleft", n(p.winleft)},
        {"winsplit2p", n(p.winsplit2p)},
        {"winsplit2", n(p.winsplit2)},
        {"winsplit3", n(p.winsplit3)},
        {"currentcat", n(p.currentcat)},
        {"gridwidth", n(p.gridwidth)},
        {"gridheight", n(p.gridheight)},
        {"pageSetupSettings", p.pageSetupSettings},
        {"companylogo", p.companylogo},
        {"logofailed", b(p.logofailed)},
        {"companycolor", p.companycolor.name()},
        {"viewdone", b(p.viewdone)},
        {"deletegoals", b(p.deletegoals)},
        {"deletegoalsafter", n(p.deletegoalsafter)},
        {"tooltips", b(p.tooltips)},
        {"firstprefs", b(p.firstprefs)},
        {"soundfx", b(p.soundfx)},
        {"printfontstyle", p.printfontstyle},
        {"printgrid", b(p.printgrid)},
        {"printmultisteps", n(p.printmultisteps)},
        {"pageformat", p.pageformat},
        {"printsettings", p.printsettings},
    };
    QStringList grid;
    // gsid is read from indexes 1 to 9; index 0 is left out.
    for (int k = 1; k <= 9; ++k)
        grid << n(p.gsid[k]);
    m.insert("gsid", grid.join(','));
    return m;
}

// Checks the named fields; `expected` is "field=value" pairs.
inline void expectFields(const QMpreferences& p, const QList<std::pair<QString, QString>>& expected,
                         const std::string& where) {
    const auto actual = fields(p);
    for (const auto& [name, value] : expected) {
        EXPECT_TRUE(actual.contains(name)) << where << ": no field " << name.toStdString();
        EXPECT_EQ(actual.value(name).toStdString(), value.toStdString())
            << where << ": " << name.toStdString();
    }
}

// What every load must leave, whatever the file held.
inline void expectUsable(const QMpreferences& p, const std::string& where) {
    EXPECT_GE(p.winsplit2, 100) << where;
    EXPECT_FALSE(p.printfontstyle.isEmpty()) << where;
    EXPECT_FALSE(p.pageformat.isEmpty()) << where;
    EXPECT_FALSE(p.printsettings.isEmpty()) << where;
    // Removal may be on only with an age of at least one, and a winsplit2 below 100 would have set
    // off the geometry repair.
    EXPECT_FALSE(p.deletegoals && p.deletegoalsafter < 1) << where;
    EXPECT_FALSE(p.firstprefs) << where;
}

// The same on the real disk, for the tests that prove what a write leaves on it.
class PrefsOnDisk : public PrefsTest {
protected:
    PrefsOnDisk() : PrefsTest(testfolders::disk()) {}
};
