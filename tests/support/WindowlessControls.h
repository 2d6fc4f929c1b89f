/*
 * Builds the main window's controls at fixed positions inside a 914 x 648 content widget held by a
 * bare QMainWindow. Each control is registered with an AnchorLayout under its name, with a parent
 * area and the edges it is locked to. The constructor creates everything in one pass, so every
 * pointer member is set once it returns, except StepCanvas[0], which stays null. lists() and
 * board() then hand the whole set to the ListControls and BoardControls factories. The window
 * holds content as its central widget; layout, declared after window, is destroyed before it.
 */
#pragma once
// The main window's controls laid out on a plain widget, without a main window: what a test gives the lists,
// the board or the geometry when it builds one of them on its own.
#include "controls/PlasticButtonClass.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowSplitter.h"
#include "ui/grid/BoardView.h"
#include "ui/lists/GoalLists.h"
#include "ui/shared/ListRows.h"

#include <QCheckBox>
#include <QMainWindow>
#include <memory>

struct WindowlessControls {
    // Shorthands for the edge locks passed to the layout, combined with | into one Locks value,
    // e.g. L | T | R.
    static constexpr Locks L = Lock::Left, T = Lock::Top, R = Lock::Right, B = Lock::Bottom;

    QMainWindow window;
    QWidget* content = new QWidget;
    std::unique_ptr<AnchorLayout> layout;
    QWidget *rect1, *rect2, *GridRectangle, *rect3, *rect4;
    ListBox *CatsList, *GoalsBox, *StepsBox;
    PlasticButtonClass *butEdit, *butGoalAdd, *butGoalDelete, *butviewdone, *butStepAdd, *butStepDelete;
    QWidget *GoalsTitle, *StepsTitle;
    QCheckBox* viewdone;
    Timer *draggoalstimer, *dragstepstimer, *resizeTimer;
    WindowSplitter *WindowSplitter2, *WindowSplitter3;
    Canvas *RattleCanvas, *BackburnerCanvas, *DoneCanvas;
    // Ten slots for nine canvases: the constructor fills indexes 1 to 9, and the {} leaves index 0
    // null.
    std::array<DoubleClickCanvas*, 10> StepCanvas{};

    WindowlessControls() {
        window.setCentralWidget(content);
        // Every QRect below is in this 914 x 648 space, and each child's rect lies inside its
        // parent's, e.g. StepsBox at 528..906 x 467..641 inside rect4 at 520..914 x 434..648.
        content->resize(914, 648);
        layout = std::make_unique<AnchorLayout>(content);
        rect2 =
            layout->add(new QWidget, QStringLiteral("rect2"), nullptr, QRect(248, 0, 666, 422), L | T | R);
        GridRectangle = layout->add(new QWidget, QStringLiteral("GridRectangle"), rect2,
                                    QRect(248, 0, 612, 422), L | T | B);
        rect1 = layout->add(new QWidget, QStringLiteral("rect1"), nullptr, QRect(0, 0, 248, 648), L | T | B);
        butEdit = button("butEdit", rect1, QRect(24, 593, 198, 25));
        CatsList = list("CatsList", rect1, QRect(24, 77, 198, 492), 3, CatsListRow::Widths);
        rect4 = layout->add(new QWidget, QStringLiteral("rect4"), nullptr, QRect(520, 434, 394, 214),
                            L | T | R | B);
        StepsBox = list("StepsBox", rect4, QRect(528, 467, 378, 174), 3, StepsBoxRow::Widths);
        butStepAdd = button("butStepAdd", rect4, QRect(852, 438, 25, 25));
        butStepDelete = button("butStepDelete", rect4, QRect(881, 438, 25, 25));
        StepsTitle =
            layout->add(new QWidget, QStringLiteral("StepsTitle"), rect4, QRect(528, 443, 189, 20), L);
        WindowSplitter2 = splitter("WindowSplitter2", QRect(248, 425, 666, 8), L | T | R, 376);
        // BackburnerCanvas, DoneCanvas and RattleCanvas sit at y 673..763, below the 648-high
        // content, and box() locks them only to the bottom edge.
        BackburnerCanvas = box("BackburnerCanvas", QRect(729, 673, 90, 90));
        DoneCanvas = box("DoneCanvas", QRect(831, 673, 90, 90));
        WindowSplitter3 = splitter("WindowSplitter3", QRect(511, 434, 8, 214), L | T | B, 600);
        rect3 =
            layout->add(new QWidget, QStringLiteral("rect3"), nullptr, QRect(248, 434, 260, 214), L | T | B);
        GoalsBox = list("GoalsBox", rect3, QRect(256, 467, 244, 174), 5, GoalsBoxRow::Widths);
        butGoalDelete = button("butGoalDelete", rect3, QRect(475, 438, 25, 25));
        butGoalAdd = button("butGoalAdd", rect3, QRect(446, 438, 25, 25));
        GoalsTitle =
            layout->add(new QWidget, QStringLiteral("GoalsTitle"), rect3, QRect(256, 443, 189, 20), L);
        butviewdone = button("butviewdone", rect3, QRect(327, 438, 115, 25));
        RattleCanvas = box("RattleCanvas", QRect(627, 673, 90, 90));
        // All three timers start in Off mode; the two drag timers share an interval of 10 and the
        // resize timer uses 1000.
        draggoalstimer = new Timer(content, 10, Timer::Mode::Off);
        dragstepstimer = new Timer(content, 10, Timer::Mode::Off);
        resizeTimer = new Timer(content, 1000, Timer::Mode::Off);
        // Created ticked and hidden, so it holds its state without showing.
        viewdone = new QCheckBox(content);
        viewdone->setChecked(true);
        viewdone->hide();
        // Canvas i goes at x = 64 + 62 * (i - 1): 64 for the first and 560 for the ninth, each 50
        // wide with a 12 px gap, at y 749 and with no locks.
        for (int i = 1; i <= 9; ++i)
            StepCanvas[i] = layout->add(new DoubleClickCanvas(i), QStringLiteral("StepCanvas%1").arg(i),
                                        nullptr, QRect(64 + 62 * (i - 1), 749, 50, 50), Locks());
        // The window is made 30 px taller than the content it holds: 914 x 678.
        window.resize(914, 648 + 30);
    }

    ListControls lists() { return ListControls::of(*this, content); }
    // Unlike lists(), board() also passes the layout, whose ownership stays with this object.
    BoardControls board() { return BoardControls::of(*this, content, layout.get()); }

private:
    // Buttons are locked to the right edge only.
    PlasticButtonClass* button(const char* name, QWidget* parent, const QRect& r) {
        return layout->add(new PlasticButtonClass, QString::fromLatin1(name), parent, r, R);
    }
    // Lists are locked to all four edges; the caller gives the column count and widths, e.g. 3
    // columns with CatsListRow::Widths for CatsList.
    ListBox* list(const char* name, QWidget* parent, const QRect& r, int columns, const QString& widths) {
        auto* l = layout->add(new ListBox, QString::fromLatin1(name), parent, r, L | T | R | B);
        l->setColumnCount(columns);
        l->setColumnWidths(widths);
        return l;
    }
    Canvas* box(const char* name, const QRect& r) {
        return layout->add(new Canvas, QString::fromLatin1(name), nullptr, r, B);
    }
    // Both splitters dock their after side at size 130 and let it shrink to 0; only the minimum
    // before area differs, 376 for WindowSplitter2 and 600 for WindowSplitter3.
    WindowSplitter* splitter(const char* name, const QRect& r, Locks locks, int minBefore) {
        auto* s = layout->add(new WindowSplitter, QString::fromLatin1(name), nullptr, r, locks);
        s->setDockAfter(true);
        s->setDockAfterSize(130);
        s->setMinAfterArea(0);
        s->setMinBeforeArea(minBefore);
        return s;
    }
};
