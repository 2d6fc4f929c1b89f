#pragma once
// A database in memory with one small table, for the wrapper's own tests.
#include "platform/sql/Database.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

class SqlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.openInMemory()) << qPrintable(db.lastError());
        run("CREATE TABLE t (id INTEGER PRIMARY KEY, v, flag boolean)");
        for (int k = 1; k <= 3; ++k)
            run("INSERT INTO t (v, flag) VALUES (?1, ?2)", {k * 10, k % 2});
    }

    void run(const QString& sql, const SqlArgs& args = {}) {
        ASSERT_TRUE(db.execute(sql, args)) << qPrintable(sql) << ": " << qPrintable(db.lastError());
    }

    // One column of a select, as text, in row order; "<failed>" when the select fails.
    QStringList column(const QString& sql, const SqlArgs& args = {}) {
        auto rs = db.select(sql, args);
        if (!rs) return {QStringLiteral("<failed>")};
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->text(1);
        return out;
    }
    QStringList values() { return column(QStringLiteral("SELECT v FROM t ORDER BY id")); }

    Database db;
};
