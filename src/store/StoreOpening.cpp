#include "store/StoreOpening.h"

#include "platform/system/Services.h"
#include "platform/system/Timings.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>

using namespace DatabaseMethods;

namespace StoreOpening {

namespace {
void call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

QString folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillmarch");
}

QString file() {
    return folder() + QStringLiteral("/QuillmarchData.rsd");
}

void CreateTutorial() {
    DBaddCategoryRecord(QStringLiteral("Home"), 1, QStringLiteral("&h48BE78"));
}

bool repairUntilSettled(const std::function<bool()>& pass, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (!pass()) return true;
        services::yieldToEventLoop();
    }
    const QString why = DB && !DB->lastError().isEmpty() ? DB->lastError() : storemsg::kRepairUnfinished;
    showAlert(storemsg::kDatabaseErrorDash + why);
    return false;
}

namespace {

// Copies the file byte by byte (the engine would refuse or spread the damage) to `copy`, replacing an older
// copy in one step.
bool keepCopy(const QString& path, const QString& copy) {
    const QString part = copy + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(path, part)) return false;
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(copy).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// The indexes that the store makes, each with its table and first column. An index that lost rows leaves them
// out of every query that goes through it, so each must hold one entry per row of its table.
struct IndexOf {
    const char* table;
    const char* index;
    const char* column;
};
const IndexOf kIndexes[] = {
    {"steps", "step_id_steps_Index", "step_id"},
    {"steps", "parent_id_steps_Index", "parent_id"},
    {"steps", "cat_id_steps_Index", "cat_id"},
    {"steps", "myorder_steps_Index", "myorder"},
    {"steps", "description_steps_Index", "description"},
    {"steps", "uchild_steps_Index", "uchild"},
    {"categories", "category_id_categories_Index", "category_id"},
    {"categories", "myorder_categories_Index", "myorder"},
};

// One number that a statement answers; nothing when it fails.
std::optional<qint64> numberOf(const SqlQuery& q) {
    auto rs = DBselect(q);
    if (!rs || rs->eof() || !DB->lastError().isEmpty()) return std::nullopt;
    return rs->integer(1);
}

// Damage that the page check does not see, each named for the log; empty when none. A file cut short reads as
// zeros where its end is missing, which the page check passes when they fall in the text of a long name. The
// counts walk each index without reading the table's rows, a small part of what a full check reads.
QStringList unseenDamage() {
    QStringList found;
    const auto pages = numberOf({QStringLiteral("PRAGMA page_count")});
    const auto pageSize = numberOf({QStringLiteral("PRAGMA page_size")});
    if (!pages || !pageSize || *pageSize <= 0) return {DBlastError()};
    // A write-ahead log holds pages that the file has yet to take in; the program never makes one.
    auto mode = DBselect({QStringLiteral("PRAGMA journal_mode")});
    if (!mode) return {DBlastError()};
    const bool logged = !mode->eof() && mode->text(1).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    mode.reset();
    const qint64 size = QFileInfo(DBfile).size();
    if (!logged && (size < *pages * *pageSize || size % *pageSize != 0))
        found << QStringLiteral("the file has %1 bytes where its %2 pages take %3")
                     .arg(size)
                     .arg(*pages)
                     .arg(*pages * *pageSize);
    std::map<QString, qint64> rows;
    for (const IndexOf& ix : kIndexes) {
        const QString table = QString::fromLatin1(ix.table);
        const QString index = QString::fromLatin1(ix.index);
        // Only the store's own index, as it made it: a file without it is slower, not damaged.
        auto columns =
            DBselect({QStringLiteral("SELECT ii.name FROM pragma_index_list(?2) AS il JOIN "
                                     "pragma_index_info(?1) AS ii WHERE il.name = ?1 AND il.partial = "
                                     "0 AND ii.seqno = 0"),
                      {index, table}});
        if (!columns) return {DBlastError()};
        const bool made = !columns->eof() && columns->text(1) == QLatin1String(ix.column);
        columns.reset();
        if (!made) continue;
        if (!rows.count(table)) {
            // The table's own tree, counted without an index.
            const auto n = numberOf({QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(table)});
            if (!n) return {DBlastError()};
            rows[table] = *n;
        }
        // The names are the store's own, never read from the file.
        const auto entries = numberOf(
            {QStringLiteral(
                 "SELECT (SELECT count(*) FROM %1 INDEXED BY %2 WHERE %3 IS NULL) + (SELECT count(*) "
                 "FROM %1 INDEXED BY %2 WHERE %3 IS NOT NULL)")
                 .arg(table, index, QString::fromLatin1(ix.column))});
        if (!entries) return {DBlastError()};
        if (*entries != rows[table])
            found << QStringLiteral("the index %1 has %2 entries for %3 rows")
                         .arg(index)
                         .arg(*entries)
                         .arg(rows[table]);
    }
    return found;
}

// SQLite's quick check of every page, then what it does not see: "ok" when the file is whole. What they found
// goes to the log.
bool intact() {
    auto rs = DBselect({QStringLiteral("PRAGMA quick_check")});
    QStringList report;
    for (; rs && !rs->eof(); rs->moveNext())
        report << rs->text(1);
    if (!rs || !DB->lastError().isEmpty())
        report << DBlastError(); // a page too damaged to walk stops the check itself
    rs.reset();
    if (report == QStringList{QStringLiteral("ok")}) {
        report = unseenDamage();
        if (report.isEmpty()) return true;
    }
    services::systemLog(
        QStringLiteral("the database %1 is damaged: %2").arg(DBfile, report.join(QLatin1String("; "))));
    return false;
}

// The tables and columns that every operation of the store relies on.
struct TableColumns {
    const char* table;
    std::initializer_list<const char*> columns;
};
const TableColumns kSchema[] = {
    {"categories", {"category_id", "description", "myorder", "mycolor", "onview"}},
    {"steps",
     {"step_id", "description", "creationdate", "completiondate", "uchild", "myorder", "parent_id", "cat_id",
      "ordered", "views", "bb", "priority"}},
    {"backburners", {"backburner_id", "step_id", "excuse_id"}},
    {"excuses", {"excuse_id", "description", "creationdate"}},
};

// What of the schema the file lacks, each named for the alert; empty when nothing.
std::optional<QStringList> missingSchema() {
    QStringList missing;
    for (const TableColumns& t : kSchema) {
        const QString table = QString::fromLatin1(t.table);
        auto rs = DBselect({QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {table}});
        if (!rs) return std::nullopt;
        QStringList have;
        for (; !rs->eof(); rs->moveNext())
            have << rs->text(1);
        if (have.isEmpty()) {
            missing << storemsg::kLacksTable.arg(table);
            continue;
        }
        for (const char* column : t.columns)
            if (!have.contains(QLatin1String(column), Qt::CaseInsensitive))
                missing << storemsg::kLacksColumn.arg(QString::fromLatin1(column), table);
    }
    return missing;
}

// Opening ends here: the connection is closed, so nothing of start-up can write to the file.
void refuse(const OpenHooks& hooks, OpenFlags& flags, const QString& message) {
    if (DB) DB->close();
    showAlert(message);
    flags.memquit = true;
    call(hooks.quit);
}

} // namespace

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
    // Connecting also finds a file that cannot be written (see Database::connect).
    if (!DBconnect(path)) {
        flags.memquit = true;
        call(hooks.quit);
        return;
    }
    // Damaged pages are found before anything writes to the file. The check reads every page; the pause that
    // start-up makes anyway is counted from before it, so it costs the user no time.
    timings::begin(QStringLiteral("page check"));
    if (!isNew && !intact()) {
        const QString copy = folder() + QLatin1Char('/') + storemsg::kDamagedCopyName;
        const bool kept = keepCopy(path, copy);
        refuse(hooks, flags, kept ? storemsg::kDamaged : storemsg::kDamagedNoCopy);
        return;
    }
    timings::begin(QStringLiteral("schema check"));
    // A file without any table was left by a start that was killed before its schema was written.
    if (!isNew) {
        const auto tables = DB->tableList();
        isNew = tables && tables->isEmpty();
    }
    if (!isNew) {
        const auto missing = missingSchema();
        if (!missing) {
            const QString why = DBlastError();
            services::systemLog(QStringLiteral("reading the schema of %1 failed: %2").arg(path, why));
            refuse(hooks, flags, storemsg::kCouldNotOpen);
            return;
        }
        if (!missing->isEmpty()) {
            refuse(hooks, flags, storemsg::kLacks.arg(missing->join(QStringLiteral(", "))));
            return;
        }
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
    // Where the repeated repair took one pass per place of a gap, this settles every set in one.
    timings::begin(QStringLiteral("repair"));
    DBsettleOrders();
    timings::begin(QStringLiteral("category list"));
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
    if (!DB || !DB->backupTo(copy)) {
        showAlert(storemsg::kDatabaseErrorDash + DBlastError());
        return false;
    }
    DB2close(QFileInfo(copy).absoluteFilePath());
    return true;
}

} // namespace StoreOpening
