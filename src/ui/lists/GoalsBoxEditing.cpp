// The goal list's edits. Until they exist the keys and menu items that lead here do nothing.
#include "ui/main/winMain.h"

void winMain::AddGoal() {}

void winMain::DeleteGoal() {}
