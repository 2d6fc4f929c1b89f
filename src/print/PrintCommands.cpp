// File > Print and File > Page Setup, and the booklet printer they hand the user's choices to.
#include "print/PrintCommands.h"
#include "menubar/Menu.h"
#include "platform/print/PrintDialogs.h"
#include "platform/print/PrintRun.h"
#include "platform/system/Services.h"
#include "print/BookletMessages.h"
#include "print/BookletPrinter.h"
#include "store/DatabaseMethods.h"

using printformat::PageFormat;
using printformat::PrintSettings;

PrintCommands::PrintCommands(Links links) : m_links(std::move(links)) {}

bool PrintCommands::FilePrint_Action() {
    if (PrintRun::active()) return false;
    PrintRun run;
    QMpreferences* prefs = host().prefs.get();
    if (!prefs) return false;
    // The fill and the board's reads: one alert at most, and no wait for another program's write lock.
    DatabaseMethods::StoreAction action(Database::Intent::Read);
    // The list is filled first, also when printing cannot go on.
    state.PrintLB = DBpopulatePrintGoalsBox(m_links.viewInputs(), prefs->printmultisteps);
    PrintDialogs& dialogs = services::printDialogs();
    if (!dialogs.hasSession()) {
        showAlert(bookletmsg::kNoSession);
        return false;
    }
    // A stored text that cannot be read counts as unset.
    const std::optional<PrintSettings> storedSettings = PrintSettings::fromText(prefs->printsettings);
    PrintSettings settings = storedSettings ? *storedSettings : dialogs.defaultPrintSettings();
    const std::optional<PageFormat> storedFormat = PageFormat::fromText(prefs->pageformat);
    PageFormat format = storedFormat ? *storedFormat : dialogs.defaultPageFormat();
    // Without a stored format the paper is chosen first.
    if ((storedFormat || dialogs.pageSetup(format)) && dialogs.print(settings, format))
        DrawClever(format, settings);
    // Whatever the dialogs returned, the next print starts from these choices.
    prefs->pageformat = format.toText();
    prefs->printsettings = settings.toText();
    return false;
}

bool PrintCommands::FilePageSetup_Action() {
    if (PrintRun::active()) return false;
    PrintRun run;
    QMpreferences* prefs = host().prefs.get();
    PrintDialogs& dialogs = services::printDialogs();
    if (!prefs || !dialogs.hasSession()) return false;
    const std::optional<PageFormat> stored = PageFormat::fromText(prefs->pageformat);
    PageFormat format = stored ? *stored : dialogs.defaultPageFormat();
    dialogs.pageSetup(format); // a cancelled dialog leaves the format as it was given
    prefs->pageformat = format.toText();
    return false;
}

void PrintCommands::FilePrint_EnableMenuItems() {
    if (!PrintRun::active()) return;
    for (const QString& name : {QStringLiteral("FilePrint"), QStringLiteral("FilePageSetup")})
        if (MenuItem* item = Menu::instance().find(name)) item->setEnabled(false);
}

void PrintCommands::DrawClever(const PageFormat& format, const PrintSettings& settings) {
    const QMpreferences* prefs = host().prefs.get();
    if (!prefs) return;
    BookletInputs in;
    in.list = state.PrintLB;
    in.gs = m_links.boardCells();
    in.printgrid = prefs->printgrid;
    in.printfontstyle = prefs->printfontstyle;
    in.today = services::clock().now().date();
    in.logoFile = printLogoFile();
    in.fontLookup = withSubstitutes([this](const QString& family) { return host().printFont(family); });
    printBooklet(format, settings, in, state);
}
