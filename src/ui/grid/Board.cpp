#include "ui/main/winMain.h"

void winMain::wireBoard() {}

void winMain::remembergrid() {}
