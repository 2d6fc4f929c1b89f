// Takes the user manual's screenshots from the real program: the same start-up as the quillmarch executable,
// on the offscreen platform, in a temporary home with a small store of sample goals; each picture is what the
// program draws of a window, saved as a PNG into the folder given.
//   QT_QPA_PLATFORM=offscreen qm_screenshots <folder>
#include "app/App.h"
#include "app/FileTypes.h"
#include "menubar/Menu.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreOpening.h"
#include "ui/categories/winEditCategories.h"
#include "ui/main/winMain.h"
#include "ui/prefs/winPrefs.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// An alert would wait for a click that never comes: say what it was and fail.
class FailingAlerts : public AlertPresenter {
public:
    int count = 0;
    void alert(const QString& message) override {
        ++count;
        std::fprintf(stderr, "qm_screenshots: alert: %s\n", qPrintable(message));
    }
    int ask(const QString& message, const QString&, const QStringList&, int defaultButton) override {
        alert(message);
        return defaultButton;
    }
};

struct SampleGoal {
    const char* name;
    bool priority;
    QStringList steps;
};
struct SampleCategory {
    const char* name;
    const char* colour;
    QList<SampleGoal> goals;
};

// The sample store: a few categories with goals, some of them with steps. Rows get ids in the order they are
// added, starting at 1.
void writeSampleStore(const QString& file) {
    const QList<SampleCategory> sample = {
        {"Home",
         "&h48BE78",
         {{"Paint the back door", false, {"Buy sandpaper", "Sand the old paint off", "Two coats of green"}},
          {"Sort out the loft", false, {}},
          {"Fix the dripping tap", true, {"Find a washer that fits", "Turn the water off first"}},
          {"Plant the spring bulbs", false, {}}}},
        {"Work",
         "&h4A7BD0",
         {{"Plan the March workshop", true, {"Book the room", "Send the invitations", "Print the handouts"}},
          {"Answer the survey", false, {}},
          {"Call the printer about the brochure", false, {}},
          {"Write the quarterly report", false, {"Gather the figures", "First draft"}}}},
        {"Health",
         "&hD2643C",
         {{"Book a dentist appointment", false, {}},
          {"Run 5 km without stopping", false, {"Run 2 km three times a week", "Run 3 km", "Run 4 km"}},
          {"Walk to work on Fridays", false, {}}}},
        {"Learning",
         "&hA05AC8",
         {{"Read \"The Odyssey\"", false, {}}, {"Practise Spanish for 15 minutes a day", false, {}}}},
    };
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!DatabaseMethods::DBcreateDatabase(file)) return;
    DatabaseMethods::DBcreateTables();
    int nextId = 1;
    for (int c = 0; c < sample.size(); ++c) {
        const SampleCategory& category = sample[c];
        DatabaseMethods::DBaddCategoryRecord(QString::fromUtf8(category.name), c + 1,
                                             QString::fromLatin1(category.colour));
        for (int g = 0; g < category.goals.size(); ++g) {
            const SampleGoal& goal = category.goals[g];
            const int goalId = nextId++;
            DatabaseMethods::DBaddNameRecord(QString::fromUtf8(goal.name), g + 1, !goal.steps.isEmpty(), 0,
                                             c + 1);
            if (goal.priority)
                DatabaseMethods::DBeditNameRecord(StoreQuery::stepColumn(QStringLiteral("priority"), goalId),
                                                  QStringLiteral("null"), 0, true, EditKind::Boolean);
            for (int s = 0; s < goal.steps.size(); ++s) {
                DatabaseMethods::DBaddNameRecord(goal.steps[s], s + 1, false, goalId, c + 1);
                ++nextId;
            }
        }
    }
    DatabaseMethods::DBclose();
}

void settle() {
    for (int i = 0; i < 20; ++i)
        QTest::qWait(10);
}

// What `w` draws of `area` (all of it when empty), as a PNG.
bool save(QWidget* w, const QString& folder, const QString& name, const QRect& area = QRect()) {
    settle();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w || !w->grab(area.isEmpty() ? QRect(QPoint(0, 0), QSize(-1, -1)) : area).save(path)) {
        std::fprintf(stderr, "qm_screenshots: could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The window with the goal of `row` selected in the goal list.
void selectGoal(winMain& w, int row) {
    w.GoalsBox->setFocus();
    w.GoalsBox->setListIndex(row);
    settle();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qm_screenshots <folder>\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication qt(argc, argv);
    setDesktopIdentity();
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);

    installProductionServices();
    auto alerts = std::make_shared<FailingAlerts>();
    services::setAlerts(alerts);
    FileTypes::initialize();
    writeSampleStore(StoreOpening::file());
    QuillmarchApp app;
    setApp(&app);
    Menu::instance();
    winMain& w = winMain::get();
    if (!startQuillmarch()) return 1;
    w.activateWindow();

    bool ok = true;
    w.updateGrid(true); // a first run's board is empty until the first rattle
    selectGoal(w, 0);
    ok = save(&w, folder, QStringLiteral("main-window")) && ok;
    // The board with its boxes: the cells and the boxes lie over the board's pane, in the content.
    const QRect pane = w.layout().rect(w.rect2);
    ok = save(w.content(), folder, QStringLiteral("board"),
              QRect(pane.left(), 0, w.Width() - pane.left(), pane.bottom() + 1)) &&
         ok;

    // The search as a user makes it: the word typed into the search field, then Return.
    auto* search = qobject_cast<QLineEdit*>(w.MacOSXSearchField1.widget());
    if (search) {
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("print"));
        QTest::keyClick(search, Qt::Key_Return);
    } else {
        w.MacOSXSearchField1_Search(QStringLiteral("print"));
    }
    selectGoal(w, 0);
    ok = save(&w, folder, QStringLiteral("search")) && ok;
    if (search) search->clear();
    w.MacOSXSearchField1_SearchCleared();
    settle();

    w.goalLists().butEdit_Action();
    ok = save(w.categoryManager(), folder, QStringLiteral("category-manager")) && ok;
    w.categoryManager()->PushButton3->click(); // Cancel
    settle();

    w.FilePreferences_Action();
    winPrefs* prefs = winPrefs::current();
    ok = save(prefs, folder, QStringLiteral("preferences-general")) && ok;
    if (prefs) prefs->TabPanel1->setCurrentIndex(1);
    ok = save(prefs, folder, QStringLiteral("preferences-printing")) && ok;
    if (prefs) prefs->Cancelbutton_Action();
    settle();

    w.ViewHideList_Action();
    ok = save(&w, folder, QStringLiteral("list-hidden")) && ok;
    w.ViewHideList_Action();
    settle();

    w.hide(); // the temporary home's preferences need not be written
    w.close();
    if (alerts->count > 0) ok = false;
    return ok ? 0 : 1;
}
