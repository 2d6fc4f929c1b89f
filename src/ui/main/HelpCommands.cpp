// File > Preferences and the Help menu's pages. Until the preferences window and the manual exist these
// commands do nothing.
#include "ui/main/winMain.h"

bool winMain::FilePreferences_Action() {
    return false;
}

bool winMain::HelpUserManual_Action() {
    return false;
}

bool winMain::HelpOnlineForum_Action() {
    return false;
}

bool winMain::HelpVideoTutorials_Action() {
    return false;
}
