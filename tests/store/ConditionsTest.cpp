// The store's conditions on bare columns select exactly the rows that the text comparisons on UPPER(column)
// selected, for every value the store holds; and its lookups use the indexes.
#include "support/StoreFixture.h"

using namespace DatabaseMethods;

TEST_F(StoreFixture, BareColumnConditionsMatchTheTextComparisons) {
    // The values straddle digit-length and sign boundaries. As text, '10' sorts after '1' and
    // '-12' before '0', yet both forms must pick the same rows.
    for (int v : {-12, -10, -2, -1, 0, 1, 2, 3, 9, 10, 11, 19, 100})
        goal(homeId(), {.name = QString::number(v), .order = v});
    // UPPER of a NULL is NULL, and a comparison with NULL is never true, so this row must be
    // missed by both forms.
    const int nullOrder = goal(homeId(), {.name = "null"});
    EXPECT_TRUE(DB->execute("UPDATE steps SET myorder = NULL WHERE step_id = ?1", {nullOrder}))
        << DB->lastError().toStdString();

    const std::pair<QString, QString> equivalences[] = {
        {"UPPER(myorder) > '0'", "myorder > 0"},     {"UPPER(myorder) < '1'", "myorder < 1"},
        {"UPPER(myorder) = '1'", "myorder = 1"},     {"UPPER(myorder) = '10'", "myorder = 10"},
        {"UPPER(parent_id) = '0'", "parent_id = 0"}, {"UPPER(parent_id) <> '0'", "parent_id <> 0"},
        {"UPPER(uchild) = '1'", "uchild = 1"},       {"priority = '1'", "priority = 1"},
        {"priority = '0'", "priority = 0"},
    };
    // Ordering by step_id makes the two lists comparable element by element.
    const QString sel = "SELECT description FROM steps WHERE %1 ORDER BY step_id";
    for (const auto& [upper, bare] : equivalences) {
        const QStringList want = column(sel.arg(upper));
        EXPECT_EQ(column(sel.arg(bare)), want) << upper.toStdString();
    }
    // These two checks pin the actual rows, so the forms cannot agree merely by both selecting
    // nothing.
    EXPECT_EQ(column(sel.arg("myorder > 0")), QStringList({"1", "2", "3", "9", "10", "11", "19", "100"}));
    EXPECT_EQ(column(sel.arg("myorder < 1")), QStringList({"-12", "-10", "-2", "-1", "0"}));

    // A bound id of the wrong shape matches nothing, never goal 0's siblings.
    for (const QVariant& id : {QVariant(), QVariant("abc"), QVariant(""), QVariant("1 OR 1=1")})
        EXPECT_EQ(DBreturnCount({"SELECT * FROM steps WHERE step_id = ?1", {id}}), 0)
            << id.toString().toStdString();
}

TEST_F(StoreFixture, LookupsUseIndexesNeverAFullScanOfSteps) {
    const int g = goal(homeId(), {});
    step(g, {});
    const QString lookups[] = {
        "SELECT * FROM steps WHERE step_id = ?1",
        "SELECT myorder FROM steps WHERE parent_id = ?1",
        "SELECT myorder FROM steps WHERE parent_id = 0 AND cat_id = ?1",
        "SELECT * FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0",
        "SELECT completiondate, views FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND priority = ?2 ORDER "
        "BY step_id",
        "SELECT step_id FROM steps WHERE parent_id = ?1 AND myorder = 1",
        "SELECT step_id FROM steps WHERE step_id = ?1 AND description LIKE '%' || ?2 || '%' LIMIT 1",
        "SELECT step_id FROM steps WHERE parent_id = ?1 AND description LIKE '%' || ?2 || '%' LIMIT 1",
        "SELECT category_id, description, myorder, mycolor, onview FROM categories WHERE myorder = ?1",
        "SELECT category_id, description, myorder, mycolor, onview FROM categories WHERE category_id = ?1",
    };
    for (const QString& sql : lookups) {
        // Each '?' gets the value 1, since only the shape of the plan is checked, not the rows
        // found.
        const int params = static_cast<int>(sql.count("?"));
        SqlArgs args;
        for (int i = 0; i < params; ++i)
            args << 1;
        auto rs = DB->select("EXPLAIN QUERY PLAN " + sql, args);
        QStringList details;
        for (; rs && !rs->eof(); rs->moveNext())
            details << rs->text(4);
        const QString all = details.join(" | ");
        // A "SCAN" detail walks the whole table, and "TEMP B-TREE" sorts in a temporary tree. None
        // of the lookups may do either.
        EXPECT_FALSE(all.contains("SCAN steps")) << sql.toStdString() << " -> " << all.toStdString();
        EXPECT_FALSE(all.contains("SCAN categories")) << sql.toStdString() << " -> " << all.toStdString();
        EXPECT_FALSE(all.contains("TEMP B-TREE")) << sql.toStdString() << " -> " << all.toStdString();
    }
}

// The conditions with bound values that the lists and the board use, beside the pasted text comparisons of
// the same statements: the same rows for ids that name rows and ids that name none, for category orders, and
// for search words with quotes, wildcards, letters in either case and letters outside ASCII.
TEST_F(StoreFixture, BoundConditionsMatchTheTextComparisonsTheyReplace) {
    const int work = category("Work", 2);
    category("Tenth", 10);
    // The names carry a quote, a percent sign, an underscore and a letter outside ASCII, and one
    // goal has an empty name.
    const int g1 = goal(homeId(), {.name = "Write it's report", .order = 1});
    const int g2 = goal(work, {.name = "ABC plan", .order = 2, .completed = "2026-01-01 10:00:00"});
    step(g1, {.name = "draft Äbc outline", .order = 1});
    step(g1, {.name = "50% done_now", .order = 0, .completed = "2026-01-02 10:00:00"});
    goal(work, {.name = "", .order = 3});

    struct Case {
        QString table, upper, bare;
        QVariant value;
    };
    // The pasted text form needs its single quotes doubled. The bound form gets the word as it is.
    const auto quoted = [](QString word) { return word.replace("'", "''"); };
    std::vector<Case> cases;
    // Id 0 matches the goals through parent_id but no row through step_id. Id 99999 matches no row
    // at all.
    for (int id : {g1, g2, 0, 99999}) {
        for (const char* column : {"step_id", "parent_id"})
            cases.push_back({"steps", QStringLiteral("UPPER(%1) = '%2'").arg(column).arg(id),
                             QStringLiteral("%1 = ?1").arg(column), id});
    }
    for (int id : {homeId(), work, 99999}) {
        cases.push_back({"steps", QStringLiteral("UPPER(cat_id) = '%1'").arg(id), "cat_id = ?1", id});
        cases.push_back(
            {"categories", QStringLiteral("UPPER(category_id) = '%1'").arg(id), "category_id = ?1", id});
    }
    for (int order : {1, 2, 10, 3})
        cases.push_back(
            {"categories", QStringLiteral("UPPER(myorder) = '%1'").arg(order), "myorder = ?1", order});
    // The bound word is joined into the LIKE pattern, so its % and _ stay wildcards. For example,
    // "a_c" matches "ABC plan" in both forms, and the empty word matches every description.
    const QStringList words{"report", "REPORT", "it's", "a_c", "%", "50%", "äbc", "Äbc", "x' OR '1'='1", ""};
    for (const QString& word : words)
        cases.push_back({"steps", QStringLiteral("UPPER(description) LIKE '%%1%'").arg(quoted(word)),
                         "description LIKE '%' || ?1 || '%'", word});
    // These two conditions take no bound value, so the QVariant() given here is never passed.
    cases.push_back({"steps", "UPPER(completiondate) <> ''", "completiondate <> ''", QVariant()});
    // Here the bare form is "> 0" rather than "<> 0", so the two agree only while no parent_id is
    // negative.
    cases.push_back({"steps", "UPPER(parent_id) <> '0'", "parent_id > 0", QVariant()});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper.toStdString());
        // Ordering by rowid works for both tables.
        const QString sel = QStringLiteral("SELECT description FROM %1 WHERE %2 ORDER BY rowid").arg(c.table);
        // Only conditions with a ?1 placeholder get the value bound.
        const SqlArgs args = c.bare.contains("?1") ? SqlArgs{c.value} : SqlArgs{};
        EXPECT_EQ(column(sel.arg(c.bare), args), column(sel.arg(c.upper)));
    }
}
