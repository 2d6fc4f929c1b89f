// Moving a goal to another category. Until it exists the menu entries that lead here do nothing.
#include "ui/main/winMain.h"

void winMain::AssignCategory(int order, int row) {
    Q_UNUSED(order);
    Q_UNUSED(row);
}
