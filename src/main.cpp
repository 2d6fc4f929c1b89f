#include "app/App.h"
#include "app/FileTypes.h"
#include "app/QuitOnSignal.h"
#include "menubar/Menu.h"
#include "platform/system/DesktopServices.h"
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
    // The pause of start-up counts from the process's start: the libraries' loading and Qt's start are part
    // of the wait a user sees.
    if (const qint64 age = timings::processAgeNs(); age >= 0) app.pauseFrom = Ticks() - age * 60 / 1000000000;
    Menu::instance();
    timings::begin(QStringLiteral("main window"));
    createMainWindow();
    return runQuillmarch();
}
