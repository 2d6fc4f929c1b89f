#pragma once
#include <QString>

// One board cell: what it shows. A new record is an empty cell (id 0).
struct GridStep {
    QString desc;
    int id = 0;            // the step_id shown, 0 for an empty cell
    double percentage = 0; // share of the shown row's siblings completed
    QString parentid;      // "0" when the cell shows a goal
    QString catcolor;      // colour text of its category
    QString catid;
    QString order;
};
