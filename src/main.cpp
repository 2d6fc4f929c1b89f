#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Menu.h"
#include "app/QuitOnSignal.h"
#include "ui/main/winMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmarch"));
    installProductionServices();
    FileTypes::initialize();
    QuillmarchApp app;
    setApp(&app);
    Menu::instance();
    winMain::get();
    installQuitOnSignal();
    if (!startQuillmarch()) return 0;
    return QApplication::exec();
}
