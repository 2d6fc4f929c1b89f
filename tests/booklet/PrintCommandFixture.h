#pragma once
// The real main window over a small real store, the preferences of a first run, and the print dialogs and the
// print output behind their seams.
#include "menubar/Menu.h"
#include "platform/print/PrintDialogs.h"
#include "platform/print/PrintOutput.h"
#include "support/StoreFixture.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"

#include <deque>
#include <gtest/gtest.h>

using printformat::PageFormat;
using printformat::PrintSettings;

// Dialogs that record which of them showed and answer as scripted (cancelled when no answer is left). A
// confirmed page setup chooses `chosen`; a confirmed print dialog prints into `outputFile` when it is set.
class ScriptedDialogs : public PrintDialogs {
public:
    bool session = true;
    QStringList shown;
    std::deque<bool> answers;
    PageFormat chosen = [] {
        PageFormat f;
        f.paperName = QStringLiteral("Letter");
        f.paper = QSizeF(612, 792);
        f.margins = QMarginsF(18, 18, 18, 18);
        return f;
    }();
    QString outputFile;

    bool hasSession() override { return session; }
    PageFormat defaultPageFormat() override {
        PageFormat f;
        f.paperName = QStringLiteral("A4");
        f.paper = QSizeF(595, 842);
        return f;
    }
    PrintSettings defaultPrintSettings() override {
        PrintSettings s;
        s.printer = QStringLiteral("Office");
        return s;
    }
    bool pageSetup(PageFormat& format) override {
        shown << QStringLiteral("page setup");
        if (!next()) return false;
        format = chosen;
        return true;
    }
    bool print(PrintSettings& settings, PageFormat&) override {
        shown << QStringLiteral("print");
        if (!next()) return false;
        settings.outputFile = outputFile;
        return true;
    }

private:
    bool next() {
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

class PrintCommand : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        w = &winMain::get();
        w->goalLists().wireLists();
        w->goalLists().state.searchword.clear();
        w->boardView().state.gs = {};
        auto p = std::make_unique<QMpreferences>();
        p->pageformat = printformat::kNone;
        p->printsettings = printformat::kNone;
        p->printgrid = true;
        p->printmultisteps = 1;
        p->printfontstyle = QStringLiteral("DejaVu Serif");
        winMain::host().prefs = std::move(p);
        services::setPrintDialogs(dialogs);
        services::setPrintOutput(output);
        const int g = goal(homeId(), {.name = "Plan trip", .order = 1});
        step(g, {.name = "book flights", .order = 1});
        winMain::get().DBpopulateCatsList();
    }
    void TearDown() override {
        services::setPrintDialogs(nullptr);
        services::setPrintOutput(nullptr);
        winMain::host().prefs.reset();
        StoreFixture::TearDown();
    }

    QMpreferences& prefs() { return *winMain::host().prefs; }
    // Chooses a menu command as the menu does, after the enabling pass.
    void choose(const QString& name) {
        Menu::instance().runEnablingPass();
        Menu::instance().choose(Menu::instance().find(name));
    }

    winMain* w = nullptr;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::shared_ptr<MemoryPrintOutput> output = std::make_shared<MemoryPrintOutput>();
};
