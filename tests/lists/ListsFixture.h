#pragma once
// The real main window over a small real goal store, its lists reset before each case.
#include "menubar/Menu.h"
#include "store/DatabaseMethods.h"
#include "support/StoreFixture.h"
#include "support/UiDoubles.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <QImage>
#include <QTest>

class ListsFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        w = &winMain::get();
        // The store fixture replaced the store's hooks; put the real ones back.
        w->goalLists().wireLists();
        w->boardView().wireStore();
        w->goalLists().state.searchword.clear();
        w->viewdone->setChecked(true);
        w->goalLists().state.cellEdit = w->goalLists().state.uniquestep = false;
        w->boardView().onUpdateGrid = [this](bool rattle) { grids << rattle; };
        if (MenuItem* pane = Menu::instance().find(QStringLiteral("ViewHideList")))
            pane->setText(listtext::HideList);
        for (ListBox* l : {w->CatsList, w->GoalsBox, w->StepsBox})
            l->deleteAllRows();
        if (!w->isVisible()) {
            w->show();
            QApplication::processEvents();
        }
    }
    void TearDown() override {
        w->boardView().onUpdateGrid = {};
        StoreFixture::TearDown();
    }

    // The names in one column of a list, row by row.
    static QStringList columnOf(ListBox* list, int column) {
        QStringList out;
        for (int r = 0; r < list->listCount(); ++r)
            out << list->cell(r, column);
        return out;
    }
    // The onview flags of the store, in category order, as "1"/"0".
    QString storedOnView() {
        QString out;
        for (const QString& v : column(QStringLiteral("SELECT onview FROM categories ORDER BY myorder")))
            out += v == QLatin1String("true") ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    // The list as it is drawn now.
    static QImage render(ListBox* list) {
        list->viewport()->update();
        QApplication::processEvents();
        return list->viewport()->grab().toImage();
    }
    // The top-left of a cell in viewport coordinates.
    static QPoint cellAt(ListBox* list, int row, int column) {
        const QRect r = list->visualRect(list->model()->index(row, column));
        if (row < list->listCount()) return r.topLeft();
        int x = 0;
        for (int c = 0; c < column; ++c)
            x += list->actualColumnWidth(c);
        return QPoint(x, row * ListBox::kRowHeight);
    }
    static QRgb rgbAt(const QImage& img, QPoint p) { return img.pixel(p) & 0xFFFFFF; }

    DesktopDoubles desktop;
    winMain* w = nullptr;
    QList<bool> grids; // every board refresh asked for, with its rattle flag
};
