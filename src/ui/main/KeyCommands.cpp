// The main window's own keys: a new board, show completed, the search field, deleting and adding goals and
// steps. The keys that a list or a field does not take come here, and every one of them ends here, also when
// it does nothing. Ctrl stands for Command; the modifiers are those held when the key is handled.
#include "platform/system/DesktopServices.h"
#include "platform/system/Timings.h"
#include "store/DatabaseMethods.h"
#include "ui/main/CommandText.h"
#include "ui/main/winMain.h"

#include <QKeyEvent>

namespace {

constexpr int kReturn = 13, kTab = 9, kBackspace = 8, kDelete = 127;

// The character the key gives as the key handler reads it. Keys without a printable text give the codes of
// the original keyboard (Return 13, Backspace 8, forward Delete 127, the arrows 28 to 31); a letter typed
// with Ctrl, whose text is a control character, gives the letter in lower case.
QString keyText(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
        return QString(QChar(kReturn));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(kTab));
    case Qt::Key_Backspace:
        return QString(QChar(kBackspace));
    case Qt::Key_Delete:
        return QString(QChar(kDelete));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        break;
    }
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z &&
        (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return QString(QChar(u'a' + (event.key() - Qt::Key_A)));
    return event.text();
}

} // namespace

// The window has no focus chain: Tab and Shift+Tab leave the focus where it is and go on as keys to the
// focused control, which leaves them to the handler below, where they do nothing. Moving the focus would
// change the list that Backspace deletes from.
bool winMain::focusNextPrevChild(bool) {
    return false;
}

void winMain::keyPressEvent(QKeyEvent* event) {
    event->setAccepted(Event_KeyDown(keyText(*event)));
}

bool winMain::Event_KeyDown(const QString& key) {
    if (key.isEmpty()) return true;
    switch (key.at(0).unicode()) {
    case kReturn:
        if (keyboard::commandKey()) {
            // For --timings, the same action as a click on the dice.
            timings::action("rattle");
            DatabaseMethods::StoreAction action; // one transaction, one alert
            updateGrid(true);
            if (host().prefs && host().prefs->soundfx) rattlemp.play();
        }
        break;
    case kTab:
        break;
    case u'k':
        if (listsPaneShown() && m_lists->state.activecategory && keyboard::commandKey()) butviewdone->Press();
        break;
    case u'f':
        if (keyboard::commandKey()) findsetfocus();
        break;
    case kBackspace:
    case kDelete:
        if (m_lists->state.Focus == commandtext::Steps) {
            if (butStepDelete->Enabled()) {
                listCommand(QStringLiteral("DeleteStep"));
                DeleteStep();
            }
        } else if (m_lists->state.Focus == commandtext::Goals) {
            if (butGoalDelete->Enabled()) {
                listCommand(QStringLiteral("DeleteGoal"));
                DeleteGoal();
            }
        }
        break;
    case u'n':
        if (m_lists->state.activecategory && keyboard::commandKey()) {
            const bool listsDocked = splitter2InStrip();
            if (!keyboard::shiftKey()) {
                if (!listsDocked && butGoalAdd->Enabled()) {
                    listCommand(QStringLiteral("AddGoal"));
                    AddGoal();
                }
            } else if (GoalsBox->listIndex() >= 0 && !listsDocked && !m_geometry->stepsPaneInStrip() &&
                       butStepAdd->Enabled()) {
                listCommand(QStringLiteral("AddStep"));
                AddStep();
            }
        }
        break;
    default:
        break;
    }
    return true;
}
