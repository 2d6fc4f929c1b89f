// Writing the preferences: the fixed layout against a golden file, what is left out, round trips and failed
// writes that must leave the old file whole.
#include "PrefsFixture.h"
#include "prefs/PrefsFile.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>
#include <sys/resource.h>

namespace {

QString dataFile(const char* name) {
    return QStringLiteral(QM_PREFS_DATA "/") + QLatin1String(name);
}

QStringList elementNames(const QByteArray& xml) {
    const auto doc = prefsfile::parse(xml);
    QStringList names;
    if (doc)
        for (const auto& e : doc->settings)
            names << e.name;
    return names;
}

// Runs `save` while no file may grow beyond `bytes`, as on a full disk.
bool saveWithFileSizeLimit(QMpreferences& p, rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool ok = p.saveprefs();
    setrlimit(RLIMIT_FSIZE, &old);
    return ok;
}

} // namespace

TEST_F(PrefsTest, WritesEveryElementInItsFixedOrder) {
    QMpreferences p;
    p.openprefs();
    p.printgrid = false;
    p.printmultisteps = 2;
    p.printfontstyle.clear(); // an empty element, not "none"
    p.pageformat.clear();     // page texts: empty is written "none"
    p.printsettings = QStringLiteral("PS & <co>");
    p.pageSetupSettings = QStringLiteral("none");
    p.currentcat = 3;
    p.winwidth = 1200;
    p.winheight = 800;
    p.winleft = -12;
    p.wintop = -3;
    p.winsplit2p = 410;
    p.winsplit2 = 420;
    p.winsplit3 = 840;
    p.viewdone = false; // the show-completed box below is what is written
    p.deletegoals = true;
    p.deletegoalsafter = 6;
    p.soundfx = false;
    p.tooltips = true;
    p.companycolor = QColor(0x12, 0xAB, 0xEF);
    showCompletedBox = true;
    cells = {5, 0, 17, 0, 0, 2147483647, 0, 0, 9};
    windowShown = true;

    ASSERT_TRUE(p.saveprefs());
    QFile golden(dataFile("prefs-golden.xml"));
    const QByteArray expected = golden.open(QIODevice::ReadOnly) ? golden.readAll() : QByteArray();
    const QByteArray actual = readFile();
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
    if (actual != expected) { // left in the working folder for a look
        QFile out(QStringLiteral("prefs-golden.actual.xml"));
        if (out.open(QIODevice::WriteOnly)) out.write(actual);
    }
    EXPECT_EQ(elementNames(actual).size(), 24); // no logo: "printcolor" first

    // Added elements of a file do not survive a save; write-only ones are always 0.
    writeFile("<plist><dict><mystery>1</mystery><gridwidth>5</gridwidth><winsplit2>300</winsplit2>"
              "<printfontstyle>Optima</printfontstyle></dict></plist>");
    QMpreferences loaded = loadFile();
    ASSERT_TRUE(loaded.saveprefs());
    const QByteArray rewritten = readFile();
    EXPECT_FALSE(rewritten.contains("mystery"));
    EXPECT_TRUE(rewritten.contains("<gridwidth>0</gridwidth>"));

    // The first-run save leaves out the grid memory.
    loaded.firstprefs = true;
    ASSERT_TRUE(loaded.saveprefs());
    EXPECT_FALSE(elementNames(readFile()).contains(prefsmsg::el::gridmemory));
    EXPECT_EQ(elementNames(readFile()).size(), 23);
}

TEST_F(PrefsTest, SavesNothingWhileTheMainWindowIsHidden) {
    const QByteArray old = "<plist><dict><winwidth>1</winwidth></dict></plist>";
    writeFile(old);
    QMpreferences p = loadFile();
    p.winwidth = 999;
    EXPECT_TRUE(p.saveprefs());
    EXPECT_EQ(readFile(), old);
    windowShown = true;
    EXPECT_TRUE(p.saveprefs());
    EXPECT_TRUE(readFile().contains("<winwidth>999</winwidth>"));
}

TEST_F(PrefsTest, TextsComeBackAsTheyWereSaved) {
    windowShown = true;
    const QList<std::pair<QString, QString>> cases = {
        {"a & b < c > d \"q\" 'a' ]]>", "a & b < c > d \"q\" 'a' ]]>"},
        {"tab\there\nline", "tab\there\nline"},
        {"cr\r\nlf\r", "cr\r\nlf\r"},
        {"  spaced  ", "  spaced  "},
        {QString::fromUtf8("Zapf \xC3\xBC \xF0\x9F\x98\x80"),
         QString::fromUtf8("Zapf \xC3\xBC \xF0\x9F\x98\x80")},
        // Characters XML cannot carry are dropped rather than making the file unreadable.
        {QStringLiteral("ctl\x01\x1f end") + QChar(0xD800) + QChar(0xFFFF), "ctl end"},
    };
    for (const auto& [text, expected] : cases) {
        QMpreferences p;
        p.openprefs();
        p.printfontstyle = text;
        p.pageformat = text;
        p.printsettings = text;
        p.pageSetupSettings = text;
        ASSERT_TRUE(p.saveprefs());
        const QMpreferences back = loadFile();
        expectFields(back,
                     {{"printfontstyle", expected},
                      {"pageformat", expected},
                      {"printsettings", expected},
                      {"pageSetupSettings", expected},
                      {"tooltips", "true"}},
                     text.toStdString());
    }
}

TEST_F(PrefsTest, TheLogoIsFoundAgainOrDropped) {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString outside = temp.filePath(QStringLiteral("elsewhere/Acme Logo.png"));
    // A long name makes a reference of several Base64 lines.
    const QString inside =
        docs + QStringLiteral("/logos/") + QString(120, QLatin1Char('x')) + QStringLiteral(".png");
    for (const QString& logo : {inside, outside}) {
        QDir().mkpath(QFileInfo(logo).absolutePath());
        QFile f(logo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        windowShown = true;
        QMpreferences p;
        p.openprefs();
        p.companylogo = logo;
        ASSERT_TRUE(p.saveprefs());
        const QByteArray xml = readFile();
        const auto doc = prefsfile::parse(xml);
        ASSERT_TRUE(doc && doc->settings.size() == 25);
        EXPECT_EQ(doc->settings[0].name, prefsmsg::el::printlogo);
        const QStringList lines = doc->settings[0].text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i + 1 < lines.size())
                EXPECT_EQ(lines[i].size(), 76);
            else
                EXPECT_LE(lines[i].size(), 76);
        }

        expectFields(loadFile(),
                     {{"companylogo", QFileInfo(logo).absoluteFilePath()}, {"logofailed", "false"}},
                     logo.toStdString());

        // Once the logo is gone it is reported, the rest is read, and the next file names no logo.
        ASSERT_TRUE(QFile::remove(logo));
        QMpreferences gone = loadFile();
        expectFields(gone, {{"companylogo", ""}, {"logofailed", "true"}, {"tooltips", "true"}}, "logo gone");
        ASSERT_TRUE(gone.saveprefs());
        EXPECT_FALSE(elementNames(readFile()).contains(prefsmsg::el::printlogo));
    }
}

TEST_F(PrefsOnDisk, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
    windowShown = true;
    const QByteArray old = "<plist><dict><winwidth>1</winwidth><winsplit2>300</winsplit2></dict></plist>";

    // The disk fills up while the new file is written.
    writeFile(old);
    QMpreferences p = loadFile();
    p.winwidth = 1234;
    EXPECT_FALSE(saveWithFileSizeLimit(p, 64));
    EXPECT_EQ(readFile(), old);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no half file left beside it
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    EXPECT_EQ(doubles.alerts->messages[0], prefsmsg::kSaveFailed);
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines[0].contains(QStringLiteral(" failed with error #"))) << logLines[0].toStdString();
    // The settings were kept: the next save writes them.
    EXPECT_TRUE(p.saveprefs());
    EXPECT_TRUE(readFile().contains("<winwidth>1234</winwidth>"));

    // A folder stands where the file should be.
    QFile::remove(file());
    ASSERT_TRUE(QDir().mkpath(file()));
    EXPECT_FALSE(p.saveprefs());
    EXPECT_TRUE(QFileInfo(file()).isDir());
    ASSERT_TRUE(QDir(file()).removeRecursively());

    // The preferences folder cannot exist: its parent is a regular file.
    QFile plain(temp.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    prefsHooks().preferencesFolder = [this] { return temp.filePath(QStringLiteral("plain/config")); };
    windowShown = false;
    QMpreferences under;
    under.openprefs();
    windowShown = true;
    EXPECT_FALSE(under.saveprefs());
    EXPECT_TRUE(QFileInfo(plain.fileName()).isFile());
    EXPECT_EQ(doubles.alerts->messages.size(), 3);
}

TEST_F(PrefsTest, AFileThatCouldNotBeReadIsKeptBeforeTheNextSaveReplacesIt) {
    const QString bad = folder() + "/" + prefsmsg::kBadFileName;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"not well-formed", "<plist><dict><winwidth>1200</winwidth><soundfx>false</sound"},
        {"binary", QByteArray("\x00\x01\xfe\xff", 4)},
        {"over one megabyte",
         "<plist><dict><winwidth>1200</winwidth></dict></plist>" + QByteArray(prefsmsg::kMaxFileSize, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bad);
        writeFile(c.bytes);
        windowShown = false;
        QMpreferences p = loadFile();
        EXPECT_FALSE(QFile::exists(bad)) << "reading alone changes nothing";
        EXPECT_EQ(readFile(), c.bytes);

        windowShown = true;
        ASSERT_TRUE(p.saveprefs());
        QFile kept(bad);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes) << "the user's file is kept whole";
        EXPECT_TRUE(prefsfile::parse(readFile())) << "a sound file takes its place";

        // The next save has nothing more to keep.
        writeFile("<plist><dict><winwidth>1000</winwidth></dict></plist>");
        ASSERT_TRUE(p.saveprefs());
        kept.close();
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
    }

    // A file that was read is replaced as always, and nothing is kept.
    QFile::remove(bad);
    QMpreferences p = loadDict("<winsplit2>300</winsplit2>");
    ASSERT_TRUE(p.saveprefs());
    EXPECT_FALSE(QFile::exists(bad));
}
