#pragma once
// The real main window placed from a preferences object, on the screens that the offscreen platform was
// given (tests/geometry/screens): one screen of 1280 x 1024, or that one and a second of 1920 x 1080 on its
// right; or a main screen too small for the window's usual size (small.json, 1366 x 768 at 125 %, with a
// large one on its right; short.json, 1024 x 530; or one.json with QT_SCALE_FACTOR=2); laptop.json, 1366 x
// 768, at the scales 1 and 1.5 for the cases that take any screen. ctest runs the program once with each;
// run by hand, it needs QT_QPA_PLATFORM=offscreen:configfile=<one of them> and skips the cases of the other
// set-ups.
#include "menubar/Menu.h"
#include "prefs/QMpreferences.h"
#include "support/Doubles.h"
#include "ui/geometry/GeometryText.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

class GeometryFixture : public ::testing::Test {
protected:
    // `screens`: how many screens of the sizes above; 0: a main screen smaller than the usual window;
    // kAnyScreens: whatever screens the platform was given.
    static constexpr int kAnyScreens = -1;
    explicit GeometryFixture(int screens) : m_screens(screens) {}

    void SetUp() override {
        const QList<QScreen*> screens = QGuiApplication::screens();
        const QSize main = QGuiApplication::primaryScreen()->size();
        const bool otherSetUp =
            m_screens == 0 ? main.width() >= winMain::kWidth && main.height() >= winMain::kHeight + 100
                           : screens.size() != m_screens || main != QSize(1280, 1024);
        if (m_screens != kAnyScreens && otherSetUp)
            GTEST_SKIP() << "needs the offscreen platform with tests/geometry/screens/"
                         << (m_screens == 0   ? "small"
                             : m_screens == 1 ? "one"
                                              : "two")
                         << ".json";
        prefsHooks().preferencesFolder = [this] { return prefsDir.path(); };
        prefsHooks().mainWindowVisible = [] { return winMain::exists() && winMain::get().isVisible(); };
        host.prefs = std::make_unique<QMpreferences>();
        host.prefs->openprefs(); // no file: the first-run values
        winMain::setHost(&host);
        Menu& menu = Menu::instance();
        menu.find("ViewHideList")->setText(geometrytext::HideList);
        menu.find("ViewHideCompleted")->setText(QStringLiteral("Show Completed"));
        MenuItem* zoom = menu.find("WindowZoom");
        zoom->setText(geometrytext::Zoom);
        zoom->setAutoEnable(true);
        zoom->setEnabled(true);
    }

    void TearDown() override {
        if (winMain::exists()) delete &winMain::get();
        winMain::setHost(nullptr);
        prefsHooks() = PrefsHooks{};
    }

    QMpreferences& prefs() { return *host.prefs; }

    // Start-up's part: placed from the preferences while hidden, then shown.
    winMain& open() {
        winMain& w = winMain::get();
        w.hide();
        w.sizewindow();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        return w;
    }

    // The same with the window's bounds stored as `stored`.
    winMain& openAt(const QRect& stored) {
        prefs().winleft = stored.left();
        prefs().wintop = stored.top();
        prefs().winwidth = stored.width();
        prefs().winheight = stored.height();
        return open();
    }

public:
    // A resize by the user's hand: the content gets `size`.
    static void resizeTo(QSize size) {
        winMain& w = winMain::get();
        w.resize(size + (w.size() - w.content()->size()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.content()->size() == size; }))
            << "content " << w.content()->width() << " x " << w.content()->height();
    }

    static QRect bounds() {
        const winMain& w = winMain::get();
        return QRect(w.Left(), w.Top(), w.Width(), w.Height());
    }
    static int bar2() { return winMain::get().WindowSplitter2->position(); }
    static int bar3() { return winMain::get().WindowSplitter3->position(); }
    static QString caption(const char* item) { return Menu::instance().find(item)->text(); }

    // Shown in the window: the control and every pane it lies in.
    static bool seen(const QWidget* control) { return control->isVisibleTo(winMain::get().content()); }
    static bool goalControlsSeen() {
        const winMain& w = winMain::get();
        return seen(w.GoalsTitle) && seen(w.GoalsBox) && seen(w.butGoalAdd) && seen(w.butGoalDelete);
    }
    static bool stepControlsSeen() {
        const winMain& w = winMain::get();
        return seen(w.StepsTitle) && seen(w.StepsBox) && seen(w.butStepAdd) && seen(w.butStepDelete);
    }
    // Each control of a pane set visible on its own, whatever its pane shows.
    static bool goalControlsOn() {
        const winMain& w = winMain::get();
        return w.GoalsTitle->isVisibleTo(w.rect3) && w.GoalsBox->isVisibleTo(w.rect3) &&
               w.butGoalAdd->isVisibleTo(w.rect3) && w.butGoalDelete->isVisibleTo(w.rect3);
    }
    static bool stepControlsOn() {
        const winMain& w = winMain::get();
        return w.StepsTitle->isVisibleTo(w.rect4) && w.StepsBox->isVisibleTo(w.rect4) &&
               w.butStepAdd->isVisibleTo(w.rect4) && w.butStepDelete->isVisibleTo(w.rect4);
    }

    // The lists pane shown and usable: both lists with room for rows (the steps unless their bar is docked at
    // the right), the pane down to the window's bottom, the board's cells above the bar, the menu item saying
    // so.
    static void expectPaneShown(winMain& w, bool steps = true) {
        AnchorLayout& l = w.layout();
        EXPECT_EQ(caption("ViewHideList"), "Hide List");
        EXPECT_FALSE(w.splitter2InStrip());
        EXPECT_TRUE(seen(w.rect3));
        EXPECT_TRUE(seen(w.rect4));
        EXPECT_TRUE(goalControlsSeen());
        EXPECT_TRUE(stepControlsSeen());
        EXPECT_EQ(l.rect(w.rect3).top(), bar2() + 9);
        EXPECT_EQ(l.rect(w.rect3).bottom(), w.Height() - 1) << "no empty band below the pane";
        EXPECT_GE(w.GoalsBox->height(), 3 * 21) << "room for a few goals";
        if (steps)
            EXPECT_GE(w.StepsBox->width(), 100) << "and for the steps beside them";
        else
            EXPECT_EQ(bar3(), w.Width() - 8) << "the steps docked at the right edge";
        EXPECT_EQ(w.windowGeometry().stepsPaneInStrip(), !steps);
        EXPECT_LT(l.rect(w.StepCanvas[9]).bottom(), bar2()) << "the board's cells give way";
    }

    // Docked away: the bar at the bottom edge and the board down to it, no empty band.
    static void expectPaneDockedAway(winMain& w) {
        AnchorLayout& l = w.layout();
        EXPECT_EQ(caption("ViewHideList"), "Show List");
        EXPECT_FALSE(seen(w.rect3));
        EXPECT_EQ(bar2(), w.Height() - 8);
        EXPECT_EQ(l.rect(w.rect2).bottom(), bar2() - 4);
    }

protected:
    QTemporaryDir prefsDir;
    WindowHost host;
    ServiceDoubles doubles;

private:
    int m_screens;
};

// The user's drag: mouse events on the bar, in the window's coordinates of the bar's top (or left).
class Drag {
public:
    explicit Drag(WindowSplitter* bar) : m_bar(bar) { send(QEvent::MouseButtonPress, bar->position()); }
    void to(int position) { send(QEvent::MouseMove, position); }
    void release() { send(QEvent::MouseButtonRelease, m_bar->position()); }

private:
    void send(QEvent::Type type, int position) {
        const int along = position - m_bar->position() + 4; // grabbed 4 pixels into the bar
        const QPointF local = m_bar->isHorizontal() ? QPointF(100, along) : QPointF(along, 100);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, m_bar->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(m_bar, &e);
    }
    WindowSplitter* m_bar;
};

class OneScreen : public GeometryFixture {
protected:
    OneScreen() : GeometryFixture(1) {}
};

class TwoScreens : public GeometryFixture {
protected:
    TwoScreens() : GeometryFixture(2) {}
};

class SmallScreen : public GeometryFixture {
protected:
    SmallScreen() : GeometryFixture(0) {}
};

class AnyScreen : public GeometryFixture {
protected:
    AnyScreen() : GeometryFixture(kAnyScreens) {}
};
