// Opening a cell of a row added a moment ago scrolls the whole row into view, also past the last visible row.
#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(ListBox, EditingARowJustAddedBelowTheVisibleRowsShowsItWhole) {
    QWidget window;
    window.resize(300, 300);
    auto* list = new ListBox(&window);
    list->setGeometry(0, 0, 200, 254);
    list->setColumnCount(1);
    list->setColumnWidths(QStringLiteral("1*"));
    for (int r = 0; r < 24; ++r)
        list->addRow(QStringLiteral("row %1").arg(r));
    window.show();
    QApplication::processEvents();
    list->addRow(QString());
    list->editCell(24, 0);
    ASSERT_NE(list->activeEditor(), nullptr);
    const QRect cell = list->visualRect(list->model()->index(24, 0));
    EXPECT_TRUE(list->viewport()->rect().contains(cell)) << cell.top() << ".." << cell.bottom();
}
