#include "platform/ui/AlertDialog.h"
#include "store/DatabaseMethods.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmarch"));
    services::setAlerts(std::make_shared<DialogAlerts>());
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillmarch");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/QuillmarchData.rsd");
    using namespace DatabaseMethods;
    if (!QFileInfo::exists(file)) {
        if (!DBcreateDatabase(file) || !DBconnect(file)) return 1;
        DBcreateTables();
        DBaddCategoryRecord(QStringLiteral("Home"), 1, QStringLiteral("&h48BE78"));
    } else if (!DBconnect(file)) {
        return 1;
    }
    std::printf("Quillmarch goal store: %s (%d categories)\n", qPrintable(file),
                DBreturnCount({QStringLiteral("SELECT category_id FROM categories")}));
    DBclose();
    return 0;
}
