#pragma once
// The real category manager of the real main window, over a small real goal store, with the colour picker
// scripted. Each case starts with the manager hidden, its state cleared and the palette filled.
#include "menubar/Menu.h"
#include "store/DatabaseMethods.h"
#include "support/StoreFixture.h"
#include "support/UiDoubles.h"
#include "ui/categories/CategoryMessages.h"
#include "ui/categories/winDeleteCat.h"
#include "ui/categories/winEditCategories.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>

class ManagerFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        w = &winMain::get();
        w->goalLists()
            .wireLists(); // the store fixture replaced the store's refill seam; put the real one back
        w->setCatCols();
        w->goalLists().state.searchword.clear();
        w->boardView().state.gridstep.fill(0);
        w->boardView().state.gs.fill(GridStep{});
        w->boardView().onUpdateGrid = [this](bool rattle) { grids << rattle; };
        if (!w->isVisible()) {
            w->show();
            QApplication::processEvents();
        }
        m = w->categoryManager();
        if (MenuItem* edit = EditMenu()) edit->setEnabled(true);
        winMain::get().DBpopulateCatsList();
    }
    void TearDown() override {
        if (winDeleteCat* d = winDeleteCat::current()) d->CancelButton_Action();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m->PushButton3_Action();
        w->boardView().onUpdateGrid = {};
        StoreFixture::TearDown();
    }

public:
    // Categories C2.. up to `count` rows in all, Home being the first.
    void fillTo(int count) {
        for (int k = 2; k <= count; ++k)
            category(QStringLiteral("C%1").arg(k), k);
    }
    // The manager opened as the Manage Categories button opens it.
    void open() {
        w->butEdit->Press();
        QApplication::processEvents();
    }
    ListBox* box() const { return m->CatsBox; }
    QStringList cells(int column) const {
        QStringList out;
        for (int r = 0; r < box()->listCount(); ++r)
            out << box()->cell(r, column);
        return out;
    }
    QStringList names() const { return cells(CatsBoxRow::Name); }
    QStringList orderTexts() const { return cells(CatsBoxRow::Order); }
    // The categories as stored, by order: "name|order|colour".
    QStringList stored() {
        return column(
            QStringLiteral("SELECT description || '|' || myorder || '|' || IFNULL(mycolor, '') FROM "
                           "categories ORDER BY myorder, category_id"));
    }
    QByteArray fileBytes() const {
        QFile f(dbPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The centre of a cell, scrolled into view.
    QPoint cellCentre(int row, int column) {
        const QModelIndex at = box()->model()->index(row, column);
        box()->scrollTo(at);
        return box()->visualRect(at).center();
    }
    // Selects a row as a click on its name does.
    void clickName(int row) {
        QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, cellCentre(row, CatsBoxRow::Name));
    }
    void clickSwatch(int row) {
        QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, cellCentre(row, CatsBoxRow::Swatch));
    }
    void doubleClickName(int row) {
        QTest::mouseDClick(box()->viewport(), Qt::LeftButton, {}, cellCentre(row, CatsBoxRow::Name));
    }
    QLineEdit* editor() const { return box()->activeEditor(); }
    // Ends the open edit with Return (the list ends it on the next turn of the event loop).
    void pressReturn() {
        ASSERT_NE(editor(), nullptr);
        QTest::keyClick(editor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Types into the open name and ends the edit with Return.
    void typeAndReturn(const QString& text) {
        ASSERT_NE(editor(), nullptr);
        QTest::keyClicks(editor(), text);
        pressReturn();
    }
    void clearAndReturn() {
        ASSERT_NE(editor(), nullptr);
        editor()->selectAll();
        QTest::keyClick(editor(), Qt::Key_Backspace);
        pressReturn();
    }
    // Drags row `from` and drops it on row `to`.
    void drag(int from, int to) {
        QWidget* vp = box()->viewport();
        const auto at = [&](int row) {
            return box()->visualRect(box()->model()->index(row, CatsBoxRow::Name)).center();
        };
        QTest::mousePress(vp, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(vp, at(from) + QPoint(0, to > from ? 6 : -6));
        QTest::mouseMove(vp, at(to));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, at(to));
    }
    // Presses "-", chooses pop-up entry `entry` and presses Delete.
    void deleteSelected(int entry = 0) {
        m->butCatDelete->Press();
        winDeleteCat* d = winDeleteCat::current();
        ASSERT_NE(d, nullptr);
        d->categorypopup->setCurrentIndex(entry);
        QTest::mouseClick(d->DeleteButton, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList popupEntries() const {
        QStringList out;
        if (winDeleteCat* d = winDeleteCat::current())
            for (int i = 0; i < d->categorypopup->count(); ++i)
                out << d->categorypopup->itemText(i);
        return out;
    }
    // The list as it is drawn now (the palette rule runs in the drawing).
    QImage render() {
        box()->viewport()->update();
        QApplication::processEvents();
        return box()->viewport()->grab().toImage();
    }
    QRgb swatchPixel(const QImage& img, int row) {
        const QRect r = box()->visualRect(box()->model()->index(row, CatsBoxRow::Swatch));
        return img.pixel(r.topLeft() + QPoint(8, 8)) & 0xFFFFFF;
    }
    bool addEnabled() const { return m->butCatAdd->Enabled(); }
    bool deleteEnabled() const { return m->butCatDelete->Enabled(); }

    DesktopDoubles desktop;
    ColorPickerDouble picker;
    winMain* w = nullptr;
    winEditCategories* m = nullptr;
    QList<bool> grids; // every board refresh asked for, with its rattle flag
};
