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
    const qint64 due =
        completed.year() < today.year() ? span - (365 - completed.dayOfYear()) : completed.dayOfYear() + span;
    return due <= today.dayOfYear();
}

void DBremoveCompleted(bool deletegoals, int weeks) {
    if (!deletegoals || !DB || !DB->isOpen()) return;
    const QDate today = services::clock().now().date();
    const auto alertPlain = [] { DBerrorAlert(storemsg::kDatabaseErrorPlain); };

    // One transaction: the first failure rolls the whole removal back with one alert, so no goal is left
    // without part of its steps or a step list without its goal.
    Transaction t(DB.get());
    // Only rows that are completed by both signs: a goal the repair moved back to pending keeps its steps.
    auto rows =
        detail::selectForEdit({QStringLiteral("SELECT step_id, completiondate, parent_id FROM steps WHERE "
                                              "completiondate <> '' AND myorder <= 0")});
    if (!rows) {
        alertPlain();
        return;
    }
    QStringList recheck;
    for (; !rows->eof(); rows->moveNext()) {
        const QDate done = QDateTime::fromString(rows->text(2), QStringLiteral("yyyy-MM-dd HH:mm:ss")).date();
        if (done.isValid() && isOldEnough(done, today, weeks)) {
            if (rows->integer(3) == 0) {
                auto steps = detail::selectForEdit(
                    {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1"), {rows->value(1)}});
                if (!steps) {
                    alertPlain();
                    return;
                }
                for (; !steps->eof(); steps->moveNext()) {
                    if (!steps->deleteRecord()) {
                        alertPlain();
                        return;
                    }
                    services::yieldToEventLoop();
                }
            } else if (!recheck.contains(rows->text(3))) {
                recheck << rows->text(3);
            }
            if (!rows->deleteRecord()) {
                alertPlain();
                return;
            }
        }
        services::yieldToEventLoop();
    }
    rows.reset();
    for (const QString& goal : recheck) {
        const QVariant id = sqltext::id(goal);
        auto left =
            DBselect({QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 LIMIT 1"), {id}});
        if (!left) {
            alertPlain();
            return;
        }
        const bool none = left->eof();
        left.reset();
        // The write reports its own failure.
        if (none && !detail::editRows(StoreQuery::stepColumn(QStringLiteral("uchild"), id),
                                      QStringLiteral("null"), 0, false, EditKind::Boolean, true))
            return;
    }
    if (!t.commit()) alertPlain();
}

} // namespace DatabaseMethods
