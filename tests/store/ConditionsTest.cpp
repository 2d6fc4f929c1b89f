// The store's conditions on bare columns select exactly the rows that the text comparisons on UPPER(column)
// selected, for every value the store holds; and its lookups use the indexes.
#include "support/StoreFixture.h"

using namespace DatabaseMethods;

TEST_F(StoreFixture, BareColumnConditionsMatchTheTextComparisons) {
    for (int v : {-12, -10, -2, -1, 0, 1, 2, 3, 9, 10, 11, 19, 100}) goal(homeId(), {.name = QString::number(v), .order = v});
    const int nullOrder = goal(homeId(), {.name = "null"});
    EXPECT_TRUE(DB->execute("UPDATE steps SET myorder = NULL WHERE step_id = ?1", {nullOrder}))
        << DB->lastError().toStdString();

    const std::pair<QString, QString> equivalences[] = {
        {"UPPER(myorder) > '0'", "myorder > 0"},
        {"UPPER(myorder) < '1'", "myorder < 1"},
        {"UPPER(myorder) = '1'", "myorder = 1"},
        {"UPPER(myorder) = '10'", "myorder = 10"},
        {"UPPER(parent_id) = '0'", "parent_id = 0"},
        {"UPPER(parent_id) <> '0'", "parent_id <> 0"},
        {"UPPER(uchild) = '1'", "uchild = 1"},
        {"priority = '1'", "priority = 1"},
        {"priority = '0'", "priority = 0"},
    };
    const QString sel = "SELECT description FROM steps WHERE %1 ORDER BY step_id";
    for (const auto& [upper, bare] : equivalences) {
        const QStringList want = column(sel.arg(upper));
        EXPECT_EQ(column(sel.arg(bare)), want) << upper.toStdString();
    }
    EXPECT_EQ(column(sel.arg("myorder > 0")), QStringList({"1", "2", "3", "9", "10", "11", "19", "100"}));
    EXPECT_EQ(column(sel.arg("myorder < 1")), QStringList({"-12", "-10", "-2", "-1", "0"}));

    // A bound id of the wrong shape matches nothing, never goal 0's siblings.
    for (const QVariant& id : {QVariant(), QVariant("abc"), QVariant(""), QVariant("1 OR 1=1")})
        EXPECT_EQ(DBreturnCount({"SELECT * FROM steps WHERE step_id = ?1", {id}}), 0) << id.toString().toStdString();
}

TEST_F(StoreFixture, LookupsUseIndexesNeverAFullScanOfSteps) {
    const int g = goal(homeId(), {});
    step(g, {});
    const QString lookups[] = {
        "SELECT * FROM steps WHERE step_id = ?1",
        "SELECT myorder FROM steps WHERE parent_id = ?1",
        "SELECT myorder FROM steps WHERE parent_id = 0 AND cat_id = ?1",
        "SELECT * FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0",
        "SELECT completiondate, views FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND priority = ?2 ORDER BY step_id",
        "SELECT step_id FROM steps WHERE parent_id = ?1 AND myorder = 1",
        "SELECT step_id FROM steps WHERE step_id = ?1 AND description LIKE '%' || ?2 || '%' LIMIT 1",
        "SELECT step_id FROM steps WHERE parent_id = ?1 AND description LIKE '%' || ?2 || '%' LIMIT 1",
        "SELECT * FROM categories WHERE myorder = ?1",
        "SELECT * FROM categories WHERE category_id = ?1",
    };
    for (const QString& sql : lookups) {
        const int params = static_cast<int>(sql.count("?"));
        SqlArgs args;
        for (int i = 0; i < params; ++i) args << 1;
        auto rs = DB->select("EXPLAIN QUERY PLAN " + sql, args);
        QStringList details;
        for (; rs && !rs->eof(); rs->moveNext()) details << rs->text(4);
        const QString all = details.join(" | ");
        EXPECT_FALSE(all.contains("SCAN steps")) << sql.toStdString() << " -> " << all.toStdString();
        EXPECT_FALSE(all.contains("SCAN categories")) << sql.toStdString() << " -> " << all.toStdString();
        EXPECT_FALSE(all.contains("TEMP B-TREE")) << sql.toStdString() << " -> " << all.toStdString();
    }
}
