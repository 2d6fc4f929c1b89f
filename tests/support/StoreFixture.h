#pragma once
// A real goal store file in a temporary folder, with helpers that write rows directly.
#include "Doubles.h"
#include "store/DatabaseMethods.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <vector>

struct RowSpec {
    QString name;
    int order = 1;
    int views = 0;
    bool priority = false;
    QString completed; // completion date text; empty: pending
    int bb = 0;
};

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dbPath() const { return dir.path() + QStringLiteral("/QuillmarchData.rsd"); }
    int homeId() const { return m_home; }
    int category(const QString& name, int order, const QString& color = QStringLiteral("&h112233"),
                 bool onview = true);
    int goal(int catId, const RowSpec& row);
    int step(int goalId, const RowSpec& row);
    // Goals of a category with their steps, from a sketch such as "A:1 B:2{b1:1 b2:0} C:0": each goal's name
    // and order, then its steps' names and orders in braces. A row at 0 or below is completed (dated); a goal
    // with steps has its steps flag. Returns the ids by name.
    std::map<QString, int> sketch(int catId, const QString& goals);
    // The category's goals and their steps as they are stored, in the same form, each list by name.
    QString sketchOf(int catId);
    // From now on the store lets `allowed` rows of `steps` (and, with `categoriesToo`, of `categories`) be
    // written (updated, inserted or deleted) and refuses the next one with the message `kRefused`, as a
    // failing disk or a full one would in the middle of an action. Rows written in a transaction that is
    // rolled back do not count. allowWrites() ends it.
    void refuseWritesAfter(int allowed, bool categoriesToo = false);
    void allowWrites();
    static constexpr const char* kRefused = "the write is refused";
    // Every row of `steps`, all its columns, for comparing the store before and after.
    QStringList stepRows();
    // Values of one column, in rowid order, as the store reads them.
    QStringList column(const QString& sql, const SqlArgs& args = {});
    std::vector<int> orders(const QString& sql, const SqlArgs& args = {});

    QTemporaryDir dir;
    ServiceDoubles doubles;
    int refills = 0;

private:
    int m_home = 0;
};
