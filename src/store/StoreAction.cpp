// One transaction and at most one alert per user action.
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <optional>
#include <utility>

namespace DatabaseMethods {

namespace {

struct ActionState {
    int depth = 0;
    bool failed = false;
    bool ownsTransaction = false;
    bool showingStore = false;        // the windows are being shown the store again after a rollback
    std::optional<QString> heldAlert; // why the action failed, told once the windows show the store again
};

ActionState& action() {
    static ActionState state;
    return state;
}

// The alert of the action is shown already: a step of its clean-up that fails goes to the log.
void logUnless(bool ok, const char* step) {
    if (!ok)
        services::systemLog(
            QStringLiteral("%1 after a failed action failed: %2").arg(QLatin1String(step), DB->lastError()));
}

// The action fails where the windows may still show what it was about to do (a row typed, a box ticked): its
// alert waits until they show the store again, so that nothing behind it shows the undone change. Every write
// of the action is refused from now on.
void failBehindTheStore(ActionState& a, const QString& why) {
    a.failed = true;
    a.heldAlert = why;
    logUnless(DB->execute(QStringLiteral("PRAGMA query_only = 1")), "refusing writes");
    DB->setError(why);
}

} // namespace

StoreAction::StoreAction(Database::Intent intent) {
    ActionState& a = action();
    if (a.depth++ > 0) return;
    a.failed = false;
    const bool open = DB && DB->isOpen();
    const bool alone = open && !DB->inTransaction();
    a.ownsTransaction = alone && DB->begin(intent);
    if (storeHooks().actionBegins) storeHooks().actionBegins();
    // Another program's write lock held past the wait: the action fails before it writes anything.
    if (alone && !a.ownsTransaction) failBehindTheStore(a, DB->lastError());
}

StoreAction::~StoreAction() {
    static_cast<void>(end());
}

bool StoreAction::end() {
    if (std::exchange(m_ended, true)) return m_stood;
    ActionState& a = action();
    if (a.depth > 1) {
        --a.depth;
        return m_stood = !a.failed;
    }
    // A commit that is refused (another program still reads the store past the wait) undoes the whole action
    // like any failure of it, and the windows are shown the store again below.
    if (!a.failed && a.ownsTransaction && DB && DB->isOpen() && DB->inTransaction() && !DB->commit())
        failBehindTheStore(a, DB->lastError());
    // Whatever the action wrote into the windows before or after its failure may show rows the rollback
    // undid: they read the store again while the action still holds its silence and its refusal of writes.
    if (a.failed && !a.showingStore && DB && DB->isOpen() && storeHooks().actionRolledBack) {
        a.showingStore = true;
        const auto hook = storeHooks().actionRolledBack; // a copy: the hook may be replaced while it runs
        hook();
        a.showingStore = false;
    }
    --a.depth;
    a.ownsTransaction = false;
    const bool failed = std::exchange(a.failed, false);
    const std::optional<QString> heldAlert = std::exchange(a.heldAlert, std::nullopt);
    m_stood = !failed;
    if (!failed || !DB || !DB->isOpen()) return m_stood;
    // Rolled back at its failure; the next action may write again.
    const QString why = heldAlert.value_or(DB->lastError());
    logUnless(DB->execute(QStringLiteral("PRAGMA query_only = 0")), "allowing writes again");
    DB->setError(why);
    if (heldAlert) showAlert(storemsg::kDatabaseErrorDash + why);
    return m_stood;
}

bool StoreAction::failed() {
    return action().depth > 0 && action().failed;
}

namespace detail {

bool writesRefused() {
    if (!StoreAction::failed()) return false;
    if (DB) DB->setError(storemsg::kActionEnded);
    return true;
}

bool allOrNothing(const std::function<bool()>& work, const QString& what, bool namesChanges) {
    static const QString savepoint = QStringLiteral("SAVEPOINT edit");
    static const QString release = QStringLiteral("RELEASE edit");
    static const QString rollbackTo = QStringLiteral("ROLLBACK TO edit");
    if (!DB || !DB->isOpen()) {
        if (DB) DB->setError(QStringLiteral("no database is open"));
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return false;
    }
    if (writesRefused()) return false; // the action has shown its alert already
    // Inside a caller's transaction the savepoint still undoes all of this and nothing of the caller's.
    // Alone, the work is a transaction of its own that waits for another program's write lock before it
    // reads.
    const bool nested = DB->inTransaction();
    beginGoalListChanges(namesChanges);
    if ((nested || DB->begin()) && DB->execute(savepoint) && work() && DB->execute(release) &&
        (nested || DB->commit())) {
        endGoalListChanges(true);
        return true;
    }
    const QString why = DB->lastError();
    if (DB->inTransaction()) {
        // The alert below names the first failure; a failed undo can only be logged.
        const bool undone = nested ? DB->execute(rollbackTo) && DB->execute(release) : DB->rollback();
        if (nested) savepointUndone(); // the connection counts only whole transactions rolled back
        if (!undone) services::systemLog(QStringLiteral("undoing %1 failed: %2").arg(what, DB->lastError()));
    }
    endGoalListChanges(false);
    DB->setError(why);
    DBerrorAlert(storemsg::kDatabaseErrorDash);
    return false;
}

void showStoreAlert(const QString& message) {
    ActionState& a = action();
    if (a.depth > 0) {
        if (a.failed) return;
        a.failed = true;
        // Roll back now, so that the reads the action still makes see the store as it was before it, and let
        // the connection refuse every write until the action ends: a walk that goes on after its failed row
        // must not write the rest outside any transaction.
        if (DB && DB->isOpen()) {
            const QString why = DB->lastError();
            if (a.ownsTransaction && DB->inTransaction()) logUnless(DB->rollback(), "the rollback");
            logUnless(DB->execute(QStringLiteral("PRAGMA query_only = 1")), "refusing writes");
            DB->setError(why);
        }
    }
    showAlert(message);
}

} // namespace detail

} // namespace DatabaseMethods
