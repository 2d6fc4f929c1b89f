// The Help menu's manual and pages: opened through the desktop from the build tree and from an installed
// tree, the missing manual's alert, and the addresses the build chose.
#include "menubar/Menu.h"
#include "resources/Resources.h"
#include "support/Doubles.h"
#include "support/UiDoubles.h"
#include "ui/main/HelpMessages.h"
#include "ui/main/winMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HelpCommandsTest : public ::testing::Test {
protected:
    ServiceDoubles doubles;
    DesktopDoubles desktop;
    QStringList logLines;
    winMain* w = nullptr;
    void SetUp() override {
        services::setSystemLogSink([this](const QString& line) { logLines << line; });
        w = &winMain::get();
    }
    void TearDown() override {
        resources::setResourceFolders({});
        services::setSystemLogSink({});
    }
    QString openedFile() const {
        return desktop.urls->opened.size() == 1 ? desktop.urls->opened.front().toLocalFile() : QString();
    }
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(HelpCommandsTest, UserManualOpensTheBuiltManualWithItsScreenshots) {
    Menu& menu = Menu::instance();
    menu.runEnablingPass();
    menu.choose(menu.find("HelpUserManual"));
    const QString manual = openedFile();
    ASSERT_TRUE(manual.endsWith("/Resources/Quillmarch User Manual.pdf")) << manual.toStdString();
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    const QByteArray pdf = bytesOf(manual);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains("/Title")); // the manual names itself
    // The screenshots that the build took of the program: one picture for each in the manual.
    EXPECT_GE(pdf.count("/Subtype /Image"), 7);
}

TEST_F(HelpCommandsTest, AMissingManualSaysSoAndOpensNothing) {
    QTemporaryDir empty;
    resources::setResourceFolders({empty.path()});
    EXPECT_FALSE(w->HelpUserManual_Action());
    EXPECT_EQ(doubles.alerts->messages, QStringList{"Sorry...the Quillmarch User Manual cannot be found"});
    EXPECT_TRUE(desktop.urls->opened.isEmpty());
}

// The two pages work offline: each is one file with its pictures inside, and says what a user needs without
// the network.
TEST_F(HelpCommandsTest, ForumAndTutorialsOpenTheShippedPagesByDefault) {
    const struct {
        const char* item;
        const char* page;
        QStringList says;
        int pictures;
    } cases[] = {
        // What a report needs and where to find it: the version, the log lines, the store and the
        // preferences.
        {"HelpOnlineForum",
         "/Resources/Report a Problem.html",
         {"reporting a problem", "About Quillmarch", "journalctl -t quillmarch", "/var/log/syslog",
          "~/.local/share/Quillmarch/QuillmarchData.rsd", "~/.config/Quillmarch Preferences"},
         0},
        // A first round, each part with its picture: a category, a goal, its steps, a board, a tick.
        {"HelpVideoTutorials",
         "/Resources/Getting Started.html",
         {"getting started", "Manage Categories", "New Goal", "New Step", "Click the dice", "onto the tick"},
         3},
    };
    Menu& menu = Menu::instance();
    for (const auto& c : cases) {
        desktop.urls->opened.clear();
        menu.runEnablingPass();
        menu.choose(menu.find(c.item));
        const QString page = openedFile();
        ASSERT_TRUE(page.endsWith(c.page)) << c.item << ": " << page.toStdString();
        const QString html = QString::fromUtf8(bytesOf(page));
        for (const QString& text : c.says)
            EXPECT_TRUE(html.contains(text)) << c.item << " does not say: " << text.toStdString();
        EXPECT_EQ(html.count("src=\"data:image/png;base64,"), c.pictures) << c.item;
        EXPECT_FALSE(html.contains(QRegularExpression(R"(src="(?!data:))")))
            << c.item << ": a picture outside";
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(HelpCommandsTest, AnAddressIsAWebAddressOrTheNameOfAShippedPage) {
    QTemporaryDir folder;
    QFile page(folder.filePath("Forum.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    resources::setResourceFolders({folder.path()});
    const struct {
        const char* address;
        QUrl url;
    } cases[] = {
        {"https://forum.example.org/quillmarch", QUrl("https://forum.example.org/quillmarch")},
        {"mailto:help@example.org", QUrl("mailto:help@example.org")},
        {"Forum.html", QUrl::fromLocalFile(folder.filePath("Forum.html"))},
        {"No Such Page.html", QUrl()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpmsg::helpPageUrl(c.address), c.url) << c.address;
    // A web address is never looked for among the files, wherever they are.
    resources::setResourceFolders({folder.filePath("none")});
    EXPECT_EQ(helpmsg::helpPageUrl("https://forum.example.org/quillmarch"),
              QUrl("https://forum.example.org/quillmarch"));
}

// A program copied without its pages (or a broken install): each command says which file is missing, as
// the manual's does, opens nothing and logs a line naming the command.
TEST_F(HelpCommandsTest, AMissingShippedPageSaysWhichFileIsMissing) {
    const struct {
        const char* item;
        QString what;
        const char* file;
    } cases[] = {
        {"HelpOnlineForum", helpmsg::kOnlineForum, "Report a Problem.html"},
        {"HelpVideoTutorials", helpmsg::kVideoTutorials, "Getting Started.html"},
    };
    QTemporaryDir empty;
    resources::setResourceFolders({empty.path()});
    Menu& menu = Menu::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        doubles.alerts->messages.clear();
        logLines.clear();
        menu.runEnablingPass();
        menu.choose(menu.find(c.item));
        EXPECT_TRUE(desktop.urls->opened.isEmpty());
        // The whole path where the page belongs, so that the user knows where to put it back.
        const QString path = QDir(empty.path()).filePath(c.file);
        EXPECT_EQ(doubles.alerts->messages, QStringList{helpmsg::pageMissing(c.what, path)});
        EXPECT_TRUE(doubles.alerts->messages.value(0).contains(QString("\"%1\"").arg(path)));
        ASSERT_EQ(logLines.size(), 1);
        EXPECT_TRUE(logLines[0].startsWith(QLatin1String(c.item))) << logLines[0].toStdString();
    }
}

// Without a program that opens files (no xdg-open), each command says so once and names the full path of
// what it tried, so that the user can open it by hand; the log names the command.
TEST_F(HelpCommandsTest, WhenNothingOpensTheFileAnAlertNamesItsPath) {
    const struct {
        const char* item;
        QString what;
        const char* file;
    } cases[] = {
        {"HelpUserManual", helpmsg::kUserManual, "/Resources/Quillmarch User Manual.pdf"},
        {"HelpOnlineForum", helpmsg::kOnlineForum, "/Resources/Report a Problem.html"},
        {"HelpVideoTutorials", helpmsg::kVideoTutorials, "/Resources/Getting Started.html"},
    };
    desktop.urls->answer = false;
    Menu& menu = Menu::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        desktop.urls->opened.clear();
        doubles.alerts->messages.clear();
        logLines.clear();
        menu.runEnablingPass();
        menu.choose(menu.find(c.item));
        const QString path = openedFile();
        ASSERT_TRUE(path.endsWith(c.file)) << path.toStdString();
        ASSERT_TRUE(QFileInfo(path).isAbsolute());
        EXPECT_EQ(doubles.alerts->messages, QStringList{helpmsg::cannotOpen(c.what, path)});
        EXPECT_TRUE(doubles.alerts->messages.value(0).endsWith("\n" + path));
        ASSERT_EQ(logLines.size(), 1);
        EXPECT_TRUE(logLines[0].startsWith(QLatin1String(c.item))) << logLines[0].toStdString();
        EXPECT_TRUE(logLines[0].contains(path));
    }
}

// Run by the test "install" from a copy of this program in the bin folder of a tree that cmake --install
// made: the commands find the installed manual and pages from there.
TEST_F(HelpCommandsTest, InstalledTreeFindsTheManualAndThePages) {
    const QString prefix = qEnvironmentVariable("QM_INSTALLED_PREFIX");
    if (prefix.isEmpty()) GTEST_SKIP() << "run by the test \"install\" from an installed tree";
    const QString resources = QDir(prefix).absoluteFilePath("share/quillmarch");
    EXPECT_TRUE(w->HelpUserManual_Action() == false && doubles.alerts->messages.isEmpty());
    EXPECT_EQ(openedFile(), resources + "/Quillmarch User Manual.pdf");
    desktop.urls->opened.clear();
    w->HelpVideoTutorials_Action();
    EXPECT_EQ(openedFile(), resources + "/Getting Started.html");
    desktop.urls->opened.clear();
    w->HelpOnlineForum_Action();
    EXPECT_EQ(openedFile(), resources + "/Report a Problem.html");
    EXPECT_EQ(resources::findResourceFile(resources::kPrintLogoFile), resources + "/QM_print_logo.png");
}

} // namespace
