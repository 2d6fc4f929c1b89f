// Removal of old completed goals and steps at start-up.
#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <QDate>

namespace DatabaseMethods {

bool isOldEnough(const QDate& completed, const QDate& today, int weeks) {
    // 64-bit, so no threshold a hand-edited preferences file holds can overflow.
    const qint64 span = 7 * static_cast<qint64>(weeks);
    const qint64 due = completed.year() < today.year() ? span - (365 - completed.dayOfYear())
                                                       : completed.dayOfYear() + span;
    return due <= today.dayOfYear();
}

void DBremoveCompleted(bool deletegoals, int weeks) {
    if (!deletegoals || !DB || !DB->isOpen()) return;
    const QDate today = services::clock().now().date();
    const auto alertPlain = [] { DBerrorAlert(storemsg::kDatabaseErrorPlain); };

    Transaction t(DB.get());
    // Only rows that are completed by both signs: a goal the repair moved back to pending keeps its steps.
    auto rows = DB->selectForEdit(QStringLiteral("SELECT step_id, completiondate, parent_id FROM steps WHERE "
                                                 "completiondate <> '' AND myorder <= 0"));
    QStringList recheck;
    if (!rows) {
        alertPlain();
    } else {
        for (; !rows->eof(); rows->moveNext()) {
            const QDate done = QDateTime::fromString(rows->text(2), QStringLiteral("yyyy-MM-dd HH:mm:ss")).date();
            if (done.isValid() && isOldEnough(done, today, weeks)) {
                if (rows->integer(3) == 0) {
                    auto steps =
                        DB->selectForEdit(QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1"), {rows->value(1)});
                    if (!steps) { // keep the goal rather than leave its steps behind without it
                        alertPlain();
                        continue;
                    }
                    for (; !steps->eof(); steps->moveNext()) {
                        steps->deleteRecord();
                        services::yieldToEventLoop();
                    }
                } else if (!recheck.contains(rows->text(3))) {
                    recheck << rows->text(3);
                }
                rows->deleteRecord();
            }
            services::yieldToEventLoop();
        }
    }
    for (const QString& goal : recheck) {
        const QVariant id = sqltext::id(goal);
        auto left = DBselect({QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 LIMIT 1"), {id}});
        if (!left) {
            alertPlain();
            continue;
        }
        const bool none = left->eof();
        left.reset();
        if (none)
            detail::editRows(StoreQuery::stepColumn(QStringLiteral("uchild"), id), QStringLiteral("null"), 0, false,
                             EditKind::Boolean, true);
    }
    if (!t.commit()) alertPlain();
}

} // namespace DatabaseMethods
