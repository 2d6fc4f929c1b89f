// The main window's list entry points: each builds the view's inputs once, asks the fills for the rows and
// writes them into the window's lists; and the search, which hands the typed word to the board and the lists.
#include "menubar/Menu.h"
#include "platform/system/Services.h"
#include "prefs/PrefsFile.h"
#include "store/DatabaseMethods.h"
#include "ui/categories/winEditCategories.h"
#include "ui/lists/ListFills.h"
#include "ui/lists/ListRows.h"
#include "ui/main/winMain.h"

#include <cmath>

QColor listcolor::fromText(const QString& colourText) {
    return prefsfile::readColour(colourText).value_or(QColor(Qt::black));
}

namespace {
// A channel's share of the light a colour gives off (sRGB to linear).
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

QColor listcolor::nameOn(const QColor& fill) {
    const double luminance =
        0.2126 * linear(fill.red()) + 0.7152 * linear(fill.green()) + 0.0722 * linear(fill.blue());
    // Contrast against white, (1.05) / (L + 0.05), beats that against black, (L + 0.05) / 0.05, below this.
    constexpr double kDark = 0.1791;
    return luminance < kDark ? QColor(Qt::white) : QColor(Qt::black);
}

QPalette listcolor::lightPalette() {
    QPalette pal(QColor(0xEF, 0xEF, 0xEF)); // buttons and window; white base, black text
    pal.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
    // Every role is this palette's own: none is taken from the application's when that changes.
    pal.setResolveMask(~QPalette::ResolveMask(0));
    return pal;
}

void winMain::setCatCols() {
    static const QRgb palette[10] = {0x48BE78, 0x7286EC, 0xFF6A67, 0xB277EC, 0xFAD449,
                                     0x5478B4, 0xDF9D4A, 0x8F677F, 0x76D4B8, 0x9B995A};
    for (int k = 1; k <= 10; ++k)
        host().catCol[k] = QColor(palette[k - 1]);
}

void winMain::PerformSearch(const QString& text) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    // Kept as typed: every statement that uses the word binds it.
    lists.searchword = text;
    updateGrid(false);
}

void winMain::findsetfocus() {
    MacOSXSearchField1.SetFocus();
}

namespace {

// All rows in one change of the list: row by row, each insertion made the view lay out its rows again.
void writeRows(ListBox* list, QVector<QStringList> rows) {
    list->setRows(std::move(rows));
}

} // namespace

namespace DatabaseMethods {

void DBpopulateCatsList() {
    winMain& w = winMain::get();
    const auto fill = listfill::categoryRows();
    if (!fill) { // the list and the submenu keep what they showed
        w.categoryManager()->updateCatsbuts();
        return;
    }
    ListBox* list = w.CatsList;
    writeRows(list, fill->rows);
    list->setListIndex(-1);
    // Entry k of Assign Category stands for the category of order k + 1, that is category-list row k + 1.
    Menu::instance().rebuildCategoryItems(fill->names);
    w.categoryManager()->updateCatsbuts();
}

void DBpopulateGoalsBox() {
    winMain& w = winMain::get();
    ListBox* goals = w.GoalsBox;
    const int remembered = std::max(0, goals->listIndex());
    // What the rows were filled from, kept on the list itself. A refill from the same inputs and the same
    // store, of a list nobody has changed since, would write the very rows it shows (a rattle only counts
    // views): it is left out.
    static const char* const kFilledFrom = "qmFilledFrom";
    const ViewInputs view = w.viewInputs();
    const auto filledFrom = [&] {
        QStringList key;
        for (int id : view.shownCategoryIds)
            key << QString::number(id);
        key << view.searchWord << (view.showCompleted ? listtext::True : listtext::False)
            << DBcontentVersion() << QString::number(goals->contentGeneration());
        return key.join(QChar(0x1f));
    };
    if (goals->property(kFilledFrom).toString() != filledFrom()) {
        bool whole = true;
        writeRows(goals, listfill::goalRows(view, &whole));
        // A list that misses a category after a failed read is filled again next time.
        goals->setProperty(kFilledFrom, whole ? filledFrom() : QString());
    }
    goals->setListIndex(remembered);
    goals->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    w.StepsBox->setListIndex(-1);
    DBpopulateStepsBox(goals->listIndex());
    // The step buttons and File > New Step follow the goal selection the fill left, from the first fill at
    // opening on: with no goal selected there is nothing to add a step to.
    w.updateStepsbuts();
}

void DBpopulateStepsBox(int goalRow) {
    winMain& w = winMain::get();
    ListBox* goals = w.GoalsBox;
    ListBox* steps = w.StepsBox;
    // A row that names no goal gives an empty id, which selects nothing.
    const QString goalId =
        goalRow >= 0 && goalRow < goals->listCount() ? goals->cell(goalRow, GoalsBoxRow::Id) : QString();
    const auto rows = listfill::stepRows(goalId, w.viewInputs());
    if (!rows) return; // the list keeps its rows and its selection
    const int remembered = steps->listIndex();
    writeRows(steps, *rows);
    steps->setListIndex(remembered);
    steps->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

} // namespace DatabaseMethods
