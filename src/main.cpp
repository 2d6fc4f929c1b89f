#include "app/App.h"
#include "app/FileTypes.h"
#include "app/QuitOnSignal.h"
#include "menubar/Menu.h"
#include "ui/main/winMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    catchQuitSignals(); // a signal while starting ends start-up cleanly rather than killing the process
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmarch"));
    installQuitOnSignal();
    installProductionServices();
    FileTypes::initialize();
    QuillmarchApp app;
    setApp(&app);
    Menu::instance();
    winMain::get();
    if (!startQuillmarch()) return 0;
    return QApplication::exec();
}
