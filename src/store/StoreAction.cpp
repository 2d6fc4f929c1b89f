// One transaction and at most one alert per user action.
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <utility>

namespace DatabaseMethods {

namespace {

struct ActionState {
    int depth = 0;
    bool failed = false;
    bool ownsTransaction = false;
};

ActionState& action() {
    static ActionState state;
    return state;
}

} // namespace

StoreAction::StoreAction() {
    ActionState& a = action();
    if (a.depth++ > 0) return;
    a.failed = false;
    a.ownsTransaction = DB && DB->isOpen() && !DB->inTransaction() && DB->begin();
}

StoreAction::~StoreAction() {
    ActionState& a = action();
    if (--a.depth > 0) return;
    const bool owned = std::exchange(a.ownsTransaction, false);
    const bool failed = std::exchange(a.failed, false);
    if (!owned || failed || !DB || !DB->inTransaction()) return; // a failed action was rolled back at its failure
    if (!DB->commit()) DBerrorAlert(storemsg::kDatabaseErrorDash); // outside the action now, so it is shown
}

bool StoreAction::failed() { return action().depth > 0 && action().failed; }

namespace detail {

bool writesRefused() {
    if (!StoreAction::failed()) return false;
    if (DB) DB->setError(storemsg::kActionEnded);
    return true;
}

void showStoreAlert(const QString& message) {
    ActionState& a = action();
    if (a.depth > 0) {
        if (a.failed) return;
        a.failed = true;
        // Roll back now, so that the reads the action still makes see the store as it was before it.
        if (a.ownsTransaction && DB && DB->inTransaction()) {
            const QString why = DB->errorMessage();
            DB->rollback();
            DB->setError(why);
        }
    }
    showAlert(message);
}

} // namespace detail

} // namespace DatabaseMethods
