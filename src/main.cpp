#include "app/App.h"
#include "app/FileTypes.h"
#include "app/QuitOnSignal.h"
#include "menubar/Menu.h"
#include "platform/system/Timings.h"

#include <QApplication>
#include <cstring>

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--timings") == 0) timings::enable();
    timings::begin(QStringLiteral("Qt"));
    catchQuitSignals(); // a signal while starting ends start-up cleanly rather than killing the process
    QApplication qt(argc, argv);
    setDesktopIdentity();
    installQuitOnSignal();
    installProductionServices();
    FileTypes::initialize();
    QuillmarchApp app;
    setApp(&app);
    Menu::instance();
    timings::begin(QStringLiteral("main window"));
    createMainWindow();
    return runQuillmarch();
}
