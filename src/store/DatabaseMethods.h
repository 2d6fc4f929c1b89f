#pragma once
// The goal store: every read and write of categories, goals and steps, over one open database.
#include "platform/sql/Database.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

// One SELECT with its bound values. Conditions compare bare columns with bound values so the indexes serve.
struct SqlQuery {
    QString sql;
    SqlArgs args = {};
};

// The parts of a category record "id<*>name<*>order<*>colour<*>onview". The id is read from the front and
// the last three from the back, so a name that holds the separator reads back whole.
struct CategoryRecord {
    QString id, name, order, color, onview;
    bool valid = false;
    static CategoryRecord parse(const QString& record);
};

// What the store calls on the rest of the program; empty until the lists exist.
struct StoreHooks {
    std::function<void()> populateGoalsBox;
    // Told as a user action begins (the outermost one), and as one that was rolled back ends: the windows
    // then show the store again. The second runs still inside the failed action, so that what it reads sees
    // the store as it was before the action, a write of it is refused and an alert of it stays silent.
    std::function<void()> actionBegins;
    std::function<void()> actionRolledBack;
};
StoreHooks& storeHooks();

namespace EditKind {
inline const QString String = QStringLiteral("string");
inline const QString Integer = QStringLiteral("integer");
inline const QString Boolean = QStringLiteral("boolean");
inline const QString Date = QStringLiteral("date");
inline const QString NoDate = QStringLiteral("nodate");
} // namespace EditKind

namespace DatabaseMethods {

extern std::unique_ptr<Database> DB;
extern QString DBfile;

// The select on the open store, its rows read as the walk reaches them; nothing when it fails or no store is
// open, with the reason as DBlastError().
std::unique_ptr<RecordSet> DBselect(const SqlQuery& q);
QString DBlastError();
// The database error alert: `form` (storemsg::kDatabaseErrorDash or kDatabaseErrorPlain) and the last error.
// Inside a user action only its first failure is shown (see StoreAction).
void DBerrorAlert(const QString& form);

// One user action on the store (a click, a search, a board refresh): one transaction and at most one alert.
// The first database error alert of the action is shown and rolls the action's transaction back at once;
// every later write of the action is refused and every later alert of it stays silent, so a failed action
// leaves nothing half-written and shows no cascade of alerts. Its reads still run, on the store as it was
// before the action, and once the action is over the windows are told (StoreHooks::actionRolledBack) to show
// what is stored again, whatever the action had put in them. A commit that is refused at the end counts as
// such a failure. The next action starts afresh. Actions nest: an inner one is part of the outer one.
// An action takes the store's write lock as it begins, so that it waits for another program's (up to the
// busy timeout) instead of failing at its first write; an action that only reads (a print) says so and takes
// none.
class StoreAction {
public:
    explicit StoreAction(Database::Intent intent = Database::Intent::Write);
    ~StoreAction();
    // Ends the action here rather than at the end of its scope: commits it, or shows the windows the store
    // after its failure. Whether it stood; an inner action's answer is the outer one's so far.
    bool end();
    StoreAction(const StoreAction&) = delete;
    StoreAction& operator=(const StoreAction&) = delete;
    // Whether the running action has failed; false outside any action.
    static bool failed();

private:
    bool m_ended = false;
    bool m_stood = false;
};

// What the store holds, as far as the goal list shows it: a text that changes with every row inserted,
// changed or deleted through the store's connection or another one, with every change of the tables, every
// rollback (of a transaction or of a savepoint inside one) and every new connection, but not with the views
// that the board counts nor with a category shown or hidden. Two equal texts mean that the goal list of the
// same view would be filled the same.
QString DBcontentVersion();
// What may differ in the goal list since `version` (a text DBcontentVersion gave), as each operation since
// then named it: the categories whose goals changed as a whole (which goals, their order), and for other
// categories the goals whose own rows changed in place (a name, the steps flag, a pending goal's date)
// without a change of place, priority or views. Nothing when the store cannot tell: a change that named
// nothing (an order repair, a removal of old goals, another connection's commit), a rollback, or a version
// too old or of another connection.
struct ChangedGoals {
    std::set<qint64> categories;
    std::map<qint64, std::set<qint64>> goals;
};
std::optional<ChangedGoals> DBgoalListChangesSince(const QString& version);
// For whoever keeps rows read at `version`: what changed since (empty when nothing did), and `version` set to
// the store's version now; nothing when the store cannot tell, and everything kept is to be read again.
std::optional<ChangedGoals> DBcatchUpGoalList(QString& version);

// Connection and schema.
bool DBconnect(const QString& file);
bool DBcreateDatabase(const QString& file);
void DBcreateTables();
void DBsqlExecute(const QString& sql);
void DBclose(); // leaves the store open while a record set or a transaction of it is live
QString DBreturnTableList();
QString DBreturnTableSchema();
bool DB2close(const QString& path);

// Single values.
int DBreturnInteger(const SqlQuery& q);
int DBreturnOrder(const SqlQuery& q);
int DBreturnParent(int stepId);
QString DBreturnString(const SqlQuery& q);
int DBreturnCount(const SqlQuery& q);
int DBreturnLastOrder(const SqlQuery& q);
int DBreturnFirstOrder(const SqlQuery& q);
bool DBreturnBoolean(const SqlQuery& q);
QDateTime DBreturnDate(const SqlQuery& q); // invalid: no date
bool DBreturnChild(const SqlQuery& q);
bool DBreturnComplete(const SqlQuery& q);
bool DBreturnWord(const QString& stepId, const QString& word);
bool DBreturnChildWord(const QString& goalId, const QString& word);
int DBreturnRandom(int low, int high);

// Records and ranges.
QString DBreturnCategory(const SqlQuery& q);
QString DBreturnCatList();
QString DBreturnViews(int catId, bool priority);
double DBreturnPercComp(const SqlQuery& q);

// Record operations.
void DBaddNameRecord(const QString& description, int myorder, bool uchild, int parentId, int catId);
void DBaddCategoryRecord(const QString& description, int myorder, const QString& mycolor);
void DBaddBackBurnerRecord(int stepId, const QString& unused = QString());
void DBeditNameRecord(const SqlQuery& q, const QString& text, int number, bool flag, const QString& kind);
void DBeditCategoryRecord(const SqlQuery& q, const QString& text, int number, bool flag, const QString& kind);
void DBincreaseViews(const QString& stepId, bool up, int n);
void DBmoveCategoryRecord(const QString& from, const QString& to, int pendingOffset, int doneOffset);
void DBremoveNameRecord(int stepId);
void DBremoveCategoryRecord(int categoryId);

// Order repair: one repair per sibling set per call; true when this call changed something.
bool DBcheckStepOrder();
bool DBcheckNameOrder();
// The order repair of opening: leaves every sibling set with the orders that calling DBcheckStepOrder until
// it reports no change, and then DBcheckNameOrder likewise, would leave, in one read and one transaction of
// writes, whatever the size of the gaps. False after the alert when the store could not be read or written.
bool DBsettleOrders();

// Removal of old completed goals and steps (a row is old and completed when it has a completion date, an
// order of 0 or below, and its completion lies `weeks` weeks back by the store's age rule).
void DBremoveCompleted(bool deletegoals, int weeks);
// The age rule: every year counts 365 days and any earlier year counts as the previous one.
bool isOldEnough(const QDate& completed, const QDate& today, int weeks);

// Ripple renumbering of sibling orders.
void DBrippleStepRecord(const SqlQuery& q, bool up, int a, int b, const QString& rippleCode);
void DBrippleNameRecord(const SqlQuery& q, bool up);

} // namespace DatabaseMethods

// The sibling sets and lookups that callers pass to the store.
namespace StoreQuery {
SqlQuery stepsOfGoal(const QVariant& goalId, const QString& columns = QStringLiteral("myorder"));
SqlQuery goalsOfCategory(const QVariant& catId, const QString& columns = QStringLiteral("myorder"));
SqlQuery stepColumn(const QString& column, const QVariant& stepId);
SqlQuery categoryColumn(const QString& column, const QVariant& catId);
SqlQuery categoryByOrder(int order);
SqlQuery categoryById(const QVariant& catId);
} // namespace StoreQuery
