#include "store/WordMatches.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"

namespace WordQuery {

namespace {

using namespace DatabaseMethods;

struct Kept {
    QString version;
    QString word;
    std::shared_ptr<const std::vector<Match>> rows;
};

Kept& kept() {
    static Kept k;
    return k;
}

// The conditions are SQLite's own, evaluated on the values as stored; a NULL outcome does not hold.
const QString kMatches = QStringLiteral(
    "SELECT step_id, parent_id, cat_id, parent_id = 0 AND myorder > 0 AND uchild = 0, myorder = 1 AND "
    "parent_id <> 0 FROM steps WHERE description LIKE '%' || ?1 || '%'");

} // namespace

bool Match::parentIsNot(qint64 other) const {
    if (parent) return *parent != other;
    if (parentReal) return parentValue != static_cast<double>(other);
    return true; // a text or blob is never equal to a number; a NULL parent has no action item to ask about
}

std::shared_ptr<const std::vector<Match>> matches(const QString& word) {
    Kept& k = kept();
    const QString version = DBcontentVersion();
    if (!version.isEmpty() && k.rows && k.version == version && k.word == word) return k.rows;
    auto rs = DBselect({kMatches, {word}});
    if (!rs) return nullptr;
    auto rows = std::make_shared<std::vector<Match>>();
    for (; !rs->eof(); rs->moveNext()) {
        Match m;
        m.id = rs->integer(1);
        if (rs->isInteger(2)) {
            m.parent = rs->integer(2);
        } else if (rs->value(2).typeId() == QMetaType::Double) {
            m.parentReal = true;
            m.parentValue = rs->value(2).toDouble();
        }
        if (rs->isInteger(3)) m.category = rs->integer(3);
        m.goalItem = !rs->isNull(4) && rs->integer(4) != 0;
        m.actionItem = !rs->isNull(5) && rs->integer(5) != 0;
        rows->push_back(m);
        services::yieldToEventLoop();
    }
    rs->close();
    if (!DB->lastError().isEmpty()) return nullptr;
    k = Kept{version, word, std::move(rows)};
    return k.rows;
}

} // namespace WordQuery
