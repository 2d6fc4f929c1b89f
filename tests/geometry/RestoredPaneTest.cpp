// A window saved on one screen at one scale and restored on another: the lists that showed when it was saved
// show, and a pane the user docked away stays docked, whatever the screen and scale now. The preferences go
// through their file, as from one run to the next. ctest runs this on every set-up of tests/geometry/screens,
// 1366 x 768 and 1280 x 1024 at the scales 1, 1.5 and 2 among them.
#include "GeometryFixture.h"
#include "prefs/PrefsMessages.h"

#include <QFile>

namespace {

// What closing the window wrote on the screen it was saved on: the content's bounds and the bars.
struct Saved {
    const char* what;
    QRect bounds;
    int winsplit2, winsplit2p, winsplit3;
    bool lists; // the lists pane showed
    bool steps; // the steps showed beside the goals
};

const Saved kSaved[] = {
    {"1280 x 1024 at 1, first-run window", {0, 44, 914, 648}, 388, 388, 639, true, true},
    {"1280 x 1024 at 1, pane docked away", {0, 44, 914, 648}, 640, 388, 639, false, true},
    {"1280 x 1024 at 1, steps docked at the right", {0, 44, 914, 648}, 388, 388, 906, true, false},
    {"1920 x 1080 at 1, zoomed, the pane low", {0, 24, 1920, 1056}, 800, 800, 1400, true, true},
    {"1920 x 1080 at 1, zoomed, pane docked away", {0, 24, 1920, 1056}, 1048, 800, 1400, false, true},
    {"1366 x 768 at 1.25", {0, 24, 1093, 590}, 400, 400, 800, true, true},
    {"1366 x 768 at 1.5", {0, 19, 911, 493}, 350, 350, 639, true, true},
    {"1366 x 768 at 1.5, pane docked away", {0, 19, 911, 493}, 485, 350, 639, false, true},
    {"1366 x 768 at 1.5, steps docked at the right", {0, 19, 911, 493}, 350, 350, 903, true, false},
    // A size below the minimum whose bar does not lie where the program leaves a docked bar there was never
    // the window the bars were placed in: the window opened at its minimum, where both panes showed.
    {"a height of 0", {0, 44, 914, 0}, 388, 388, 639, true, true},
    {"a height of 300", {0, 44, 914, 300}, 388, 388, 639, true, true},
    {"a height of 395", {0, 44, 914, 395}, 388, 388, 639, true, true},
    {"a height of 396, the bar at its far edge but shown", {0, 44, 914, 396}, 388, 388, 639, true, true},
    {"a height of 500, the bar in its strip", {0, 44, 914, 500}, 388, 388, 639, true, true},
    {"a width of 700, the bar in its strip", {0, 44, 700, 648}, 388, 388, 639, true, true},
    {"a width of 0", {0, 44, 0, 648}, 388, 388, 639, true, true},
    {"a width of -5", {0, 44, -5, 648}, 388, 388, 639, true, true},
    {"a height of 0, pane docked away", {0, 44, 914, 0}, 640, 388, 639, false, true},
    {"a width of 0, steps docked at the right", {0, 44, 0, 648}, 388, 388, 906, true, false},
};

class Restored : public AnyScreen {
protected:
    // The preferences file as closing wrote it, read again as start-up reads it.
    void saveAndReadBack(const Saved& s) {
        QFile file(prefsDir.filePath(prefsmsg::kFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist><dict>"
                           "<winleft>%1</winleft><wintop>%2</wintop>"
                           "<winwidth>%3</winwidth><winheight>%4</winheight>"
                           "<winsplit2p>%5</winsplit2p><winsplit2>%6</winsplit2><winsplit3>%7</winsplit3>"
                           "</dict></plist>")
                .arg(s.bounds.left())
                .arg(s.bounds.top())
                .arg(s.bounds.width())
                .arg(s.bounds.height())
                .arg(s.winsplit2p)
                .arg(s.winsplit2)
                .arg(s.winsplit3)
                .toUtf8());
        file.close();
        host.prefs = std::make_unique<QMpreferences>();
        host.prefs->openprefs();
    }
};

TEST_F(Restored, TheListsShowAsTheyDidWhenTheWindowWasSaved) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    SCOPED_TRACE(::testing::Message() << "on " << screen->size().width() << " x " << screen->size().height()
                                      << " at " << screen->devicePixelRatio());
    for (const Saved& s : kSaved) {
        SCOPED_TRACE(s.what);
        saveAndReadBack(s);
        winMain& w = open();
        EXPECT_EQ(w.windowGeometry().state.splitter2docked, !s.lists);
        if (s.lists) {
            expectPaneShown(w, s.steps);
        } else {
            expectPaneDockedAway(w);
            // Shown again, the pane comes back as it was before it was docked.
            Menu::instance().choose(Menu::instance().find("ViewHideList"));
            expectPaneShown(w, s.steps);
        }
        delete &w;
    }
}

} // namespace
