#include "store/StoreOpening.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace DatabaseMethods;

namespace StoreOpening {

namespace {
void call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

QString folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillmarch");
}

QString file() { return folder() + QStringLiteral("/QuillmarchData.rsd"); }

void CreateTutorial() { DBaddCategoryRecord(QStringLiteral("Home"), 1, QStringLiteral("&h48BE78")); }

bool repairUntilSettled(const std::function<bool()>& pass, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (!pass()) return true;
        services::yieldToEventLoop();
    }
    const QString why = DB && DB->error() ? DB->errorMessage() : storemsg::kRepairUnfinished;
    showAlert(storemsg::kDatabaseErrorDash + why);
    return false;
}

void opendatabase(const OpenHooks& hooks, OpenFlags& flags) {
    const QString path = file();
    bool isNew = false;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(folder());
        if (!DBcreateDatabase(path)) {
            showAlert(storemsg::kCouldNotBeOpened);
            flags.memquit = true;
            call(hooks.quit);
            return;
        }
        isNew = true;
    }
    if (!DBconnect(path)) {
        flags.memquit = true;
        call(hooks.quit);
        return;
    }
    // A file without any table was left by a start that was killed before its schema was written.
    if (!isNew) {
        const auto tables = DB->tableList();
        isNew = tables && tables->isEmpty();
    }
    if (isNew) {
        Transaction t(DB.get());
        DBcreateTables();
        CreateTutorial();
        if (!t.commit()) DBerrorAlert(storemsg::kDatabaseErrorDash);
    }
    flags.dbcheck = true;
    call(hooks.resetBoardCells);
    call(hooks.createCategoryManagerHidden);
    repairUntilSettled(DBcheckStepOrder);
    repairUntilSettled(DBcheckNameOrder);
    call(hooks.populateCatsList);
}

void checkdatabase(const OpenHooks& hooks, OpenFlags& flags) {
    const QStringList names = DBreturnTableList().split(storemsg::kSeparator);
    for (const char* table : {"categories", "steps", "backburners", "excuses"}) {
        if (!names.contains(QLatin1String(table))) {
            showAlert(storemsg::kCouldNotBeOpened);
            call(hooks.quit);
            return;
        }
    }
    flags.dbcheck = true;
}

bool backupdatabase() {
    const QString copy = folder() + QStringLiteral("/QuillmarchDataBackup.rsd");
    QString why;
    if (!DB || !backupDatabase(*DB, copy, &why)) {
        showAlert(storemsg::kDatabaseErrorDash + (why.isEmpty() ? QStringLiteral("no database is open") : why));
        return false;
    }
    DB2close(QFileInfo(copy).absoluteFilePath());
    return true;
}

} // namespace StoreOpening
