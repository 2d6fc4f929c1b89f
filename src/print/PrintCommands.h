#pragma once
// File > Print and File > Page Setup, and the booklet printer they hand the user's choices to. Built by the
// window with what a print reads of it: the view's inputs and the board's cells.
#include "platform/print/PageFormat.h"
#include "platform/print/PrintState.h"
#include "print/PrintList.h"
#include "ui/shared/GridStep.h"
#include "ui/shared/ViewInputs.h"
#include "ui/shared/WindowHost.h"

#include <array>
#include <functional>

class PrintCommands {
public:
    struct Links {
        std::function<WindowHost&()> host;
        std::function<ViewInputs()> viewInputs;
        std::function<const std::array<GridStep, 10>&()> boardCells;
    };
    explicit PrintCommands(Links links);

    // The print list of the last File > Print, and the state through which the booklet's page loop and its
    // renderers hand over the page, the free space on it and page breaks.
    struct State : PrintState {
        PrintList PrintLB;
    } state;

    bool FilePrint_Action();
    bool FilePageSetup_Action();
    void FilePrint_EnableMenuItems(); // the print commands are off while a print runs
    // Prints the print list as a booklet with the page format and the settings the user chose.
    void DrawClever(const printformat::PageFormat& format, const printformat::PrintSettings& settings);

private:
    WindowHost& host() const { return m_links.host(); }
    Links m_links;
};
