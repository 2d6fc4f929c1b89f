#include "ui/lists/ListFills.h"

#include "app/Menu.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"
#include "ui/main/winMain.h"

#include "app/App.h"

void winMain::wireLists() {}

void winMain::setCatCols() {
    static const QRgb palette[10] = {0x48BE78, 0x7286EC, 0xFF6A67, 0xB277EC, 0xFAD449,
                                     0x5478B4, 0xDF9D4A, 0x8F677F, 0x76D4B8, 0x9B995A};
    for (int k = 1; k <= 10; ++k) App().catCol[k] = QColor(palette[k - 1]);
}

namespace DatabaseMethods {

void DBpopulateCatsList() {
    winMain& w = winMain::get();
    auto rs = DB ? DB->select(QStringLiteral("SELECT * FROM categories ORDER BY myorder")) : nullptr;
    if (!rs) {
        showAlert(storemsg::kDatabaseErrorPlain + (DB ? DB->errorMessage() : QString()));
        return;
    }
    ListBox* list = w.CatsList;
    list->deleteAllRows();
    list->addRow(QStringList{QString(), QStringLiteral("All"), QString(), QString(), QStringLiteral("&hB7B7B7"),
                             QStringLiteral("true")});
    QStringList names;
    bool allShown = true;
    for (; !rs->eof(); rs->moveNext()) {
        const QString onview = rs->text(5);
        list->addRow(QStringList{rs->text(3), rs->text(2), QString(), rs->text(1), rs->text(4), onview});
        if (onview == QLatin1String("false")) allShown = false;
        names << rs->text(2);
        services::yieldToEventLoop();
    }
    list->setCell(0, 5, allShown ? QStringLiteral("true") : QStringLiteral("false"));
    list->setListIndex(-1);
    Menu::instance().rebuildCategoryItems(names);
}

void DBpopulateGoalsBox() {}

void DBpopulateStepsBox(int) {}

} // namespace DatabaseMethods
