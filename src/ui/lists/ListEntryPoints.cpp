// The lists' fills: each builds the view's inputs once, asks the fills for the rows and writes them into the
// lists; and the search, which hands the typed word to the board and the lists.
#include "menubar/Menu.h"
#include "platform/system/Services.h"
#include "prefs/QMpreferences.h"
#include "store/DatabaseMethods.h"
#include "store/WordMatches.h"
#include "ui/categories/winEditCategories.h"
#include "ui/lists/GoalLists.h"
#include "ui/lists/ListFills.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

void GoalLists::PerformSearch(const QString& text) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    // Kept as typed: every statement that uses the word binds it.
    state.searchword = text;
    updateGrid(false);
}

namespace {

// Completes a goal list filled with the rows read ahead: on the first turn of the event loop after the
// window's first paint, or at once when input reaches the application before that, so that no click or key
// ever acts on a list that misses rows. Input queued during that fill is handled after it. After the first
// paint the search's names are read as well (a search before then reads them itself).
class GoalsBoxCompletion : public QObject {
public:
    GoalsBoxCompletion(GoalLists* lists, QWidget* content)
        : QObject(lists), m_lists(lists), m_content(content) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
            if (watched == m_content && !m_painted) {
                m_painted = true;
                QTimer::singleShot(0, m_lists, [lists = m_lists] {
                    lists->completeGoalsBox();
                    WordQuery::prepare();
                });
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::InputMethod:
            m_lists->completeGoalsBox();
            break;
        default:
            break;
        }
        return false;
    }

private:
    GoalLists* m_lists;
    QWidget* m_content;
    bool m_painted = false;
};

} // namespace

void GoalLists::DBpopulateCatsList() {
    const auto fill = listfill::categoryRows();
    if (!fill) { // the list and the submenu keep what they showed
        categoryManager()->updateCatsbuts();
        return;
    }
    ListBox* list = CatsList;
    list->updateRows(fill->rows);
    list->setListIndex(-1);
    // Entry k of Assign Category stands for the category of order k + 1, that is category-list row k + 1.
    Menu::instance().rebuildCategoryItems(fill->names);
    categoryManager()->updateCatsbuts();
}

void GoalLists::readFirstScreenAhead() {
    ViewInputs view = m_links.viewInputs();
    // Counted as the window will show them, which its preferences say.
    if (const QMpreferences* p = host().prefs.get()) view.showCompleted = p->viewdone;
    listfill::readGoalsAhead(view, listfill::kFirstScreenRows);
    m_firstScreen = true;
}

void GoalLists::DBpopulateFirstGoals() {
    DBpopulateGoalsBox();
    m_firstScreen = false;
}

void GoalLists::completeGoalsBox() {
    if (!m_goalsToComplete) return;
    stopCompletion();
    // A window closed before then shows nothing more.
    if (!DatabaseMethods::DB || !DatabaseMethods::DB->isOpen()) return;
    DatabaseMethods::StoreAction action; // one transaction, one alert
    DBpopulateGoalsBox();
}

void GoalLists::stopCompletion() {
    m_goalsToComplete = false;
    if (!m_completion) return;
    qApp->removeEventFilter(m_completion); // safe from inside its own filter
    m_completion->deleteLater();
    m_completion = nullptr;
}

void GoalLists::DBpopulateGoalsBox() {
    ListBox* goals = GoalsBox;
    const int remembered = std::max(0, goals->listIndex());
    // What the rows were filled from, kept on the list itself. A refill from the same inputs and the same
    // store, of a list nobody has changed since, would write the very rows it shows (a rattle only counts
    // views): it is left out.
    static const char* const kFilledFrom = "qmFilledFrom";
    static const char* const kSearchedFor = "qmSearchedFor";
    const ViewInputs view = m_links.viewInputs();
    const auto filledFrom = [&] {
        QStringList key;
        for (int id : view.shownCategoryIds)
            key << QString::number(id);
        key << view.searchWord << (view.showCompleted ? listtext::True : listtext::False)
            << DatabaseMethods::DBcontentVersion() << QString::number(goals->contentGeneration());
        return key.join(QChar(0x1f));
    };
    bool written = false;
    if (goals->property(kFilledFrom).toString() != filledFrom()) {
        bool whole = true;
        bool complete = true;
        // Only the rows that differ from those shown are written: the rows above and the scroll stay put.
        goals->updateRows(m_firstScreen ? listfill::goalRowsReadAhead(view, &complete, &whole)
                                        : listfill::goalRows(view, &whole));
        // A list that misses a category after a failed read, or that holds the first rows only, is filled
        // again next time.
        goals->setProperty(kFilledFrom, whole && complete ? filledFrom() : QString());
        written = true;
        if (!complete && !m_completion) m_completion = new GoalsBoxCompletion(this, content);
        m_goalsToComplete = !complete;
    }
    if (!m_goalsToComplete) stopCompletion();
    // The goals another word finds are a new list: it shows from its top, scrolled only as far as the
    // selected row needs, not from where the user had scrolled among other rows.
    if (goals->property(kSearchedFor).toString() != view.searchWord) {
        goals->setProperty(kSearchedFor, view.searchWord);
        goals->setScrollPosition(0);
    }
    goals->setListIndex(remembered);
    goals->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The goal buttons follow the rows written, as they follow a change of the selected goal.
    if (written && !state.cellEdit && !state.addingstep) updateGoalsbuts();

    StepsBox->setListIndex(-1);
    DBpopulateStepsBox(goals->listIndex());
    // The step buttons and File > New Step follow the goal selection the fill left, from the first fill at
    // opening on: with no goal selected there is nothing to add a step to.
    updateStepsbuts();
}

void GoalLists::DBpopulateStepsBox(int goalRow) {
    ListBox* goals = GoalsBox;
    ListBox* steps = StepsBox;
    // A row that names no goal gives an empty id, which selects nothing.
    const QString goalId =
        goalRow >= 0 && goalRow < goals->listCount() ? goals->cell(goalRow, GoalsBoxRow::Id) : QString();
    const auto rows = listfill::stepRows(goalId, m_links.viewInputs());
    if (!rows) return; // the list keeps its rows and its selection
    const int remembered = steps->listIndex();
    steps->updateRows(*rows);
    steps->setListIndex(remembered);
    steps->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The step buttons follow the rows written, as they follow a change of the selected step.
    if (remembered >= 0 && steps->listIndex() >= 0) updateStepsbuts();
}
