/*
 * Asks which category should receive the goals of the category being deleted, then hands the
 * choice back to the manager that opened it. At most one dialog is tracked at a time: instance()
 * reuses the open one or builds a new one, and fill(row) loads the pop-up from the manager's
 * moveTargets(). Delete passes the source row and the chosen target to queueDeletion(). Delete,
 * Cancel, Escape and Control-D all go through closeDialog(), which sets m_closed so that no later
 * action runs. The dialog then deletes itself.
 */
#include "ui/categories/winDeleteCat.h"

#include "platform/system/DesktopServices.h"
#include "platform/ui/ClickReach.h"
#include "ui/categories/CategoryMessages.h"
#include "ui/categories/winEditCategories.h"
#include "ui/shared/ListRows.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
// Function-local static shared by instance() and current(). QPointer turns null once the dialog is
// deleted, so a deleted dialog is never handed out.
QPointer<winDeleteCat>& openDialog() {
    static QPointer<winDeleteCat> dialog;
    return dialog;
}

// Takes a copy of the widget's font and changes only its pixel size.
QFont systemFont12(const QWidget* w) {
    QFont f = w->font();
    f.setPixelSize(12);
    return f;
}
} // namespace

// A closed dialog may still exist until it is deleted. It is not reused: the pointer is pointed at
// a fresh dialog, and the old one still deletes itself.
winDeleteCat* winDeleteCat::instance(winEditCategories* manager) {
    if (winDeleteCat* open = current()) return open;
    openDialog() = new winDeleteCat(manager);
    return openDialog();
}

// A dialog that is closed but not yet deleted counts as no dialog.
winDeleteCat* winDeleteCat::current() {
    winDeleteCat* d = openDialog();
    return d && !d->m_closed ? d : nullptr;
}

winDeleteCat::winDeleteCat(winEditCategories* manager)
    : QDialog(manager, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_manager(manager) {
    setObjectName(QStringLiteral("winDeleteCat"));
    setWindowTitle(catmsg::kDeleteTitle);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, true);
    setFixedSize(kWidth, kHeight);
    setPalette(listcolor::lightPalette()); // the window is painted light: its buttons and choices are too
    const QFont font = systemFont12(this);
    const auto text = [&](const QString& name, const QString& caption, const QRect& r) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        label->setGeometry(r);
        label->setFont(font);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(p);
        return label;
    };
    const auto button = [&](const QString& name, const QString& caption, const QRect& r) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(r);
        b->setFont(font);
        return b;
    };
    StaticText1 = text(QStringLiteral("StaticText1"), catmsg::kDeleteWarning, QRect(29, 20, 320, 40));
    DeleteButton = button(QStringLiteral("DeleteButton"), catmsg::kDeleteButton, QRect(300, 200, 80, 20));
    DeleteButton->setDefault(true);
    CancelButton = button(QStringLiteral("CancelButton"), catmsg::kCancel, QRect(208, 200, 80, 20));
    CancelButton->setAutoDefault(false);
    StaticText2 = text(QStringLiteral("StaticText2"), catmsg::kDeleteMoveHint, QRect(29, 68, 320, 40));
    categorypopup = new QComboBox(this);
    categorypopup->setObjectName(QStringLiteral("categorypopup"));
    categorypopup->setGeometry(29, 120, 240, 20);
    categorypopup->setFont(font);
    listcolor::keepPopupListLight(*categorypopup); // its list opens as a window of its own
    setTabOrder(DeleteButton, CancelButton);
    setTabOrder(CancelButton, categorypopup);
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButton_Action(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    Event_Open();
}

void winDeleteCat::Event_Open() {
    // Example: a main window at (100, 50, 800×600) puts the dialog at (100+400−200,
    // 50+(600−240)/3) = (300, 170). With no manager the empty rect gives (−200, −80).
    const QRect main = m_manager ? m_manager->mainWindowBounds() : QRect();
    setGeometry(QRect(placedOverMainWindow(main, size()), size()));
}

// Each call rebuilds the list from scratch, so entries from an earlier row never remain.
void winDeleteCat::fill(int row) {
    m_row = row;
    m_entryRows = m_manager ? m_manager->moveTargets(row) : std::vector<int>();
    categorypopup->clear();
    categorypopup->addItem(catmsg::kDontMove);
    // Names are shown as typed; the entry's position, not its text, picks the row.
    for (int r : m_entryRows)
        categorypopup->addItem(m_manager->CatsBox->cell(r, CatsBoxRow::Name));
    categorypopup->setCurrentIndex(0);
}

// With m_entryRows {0, 3}, entry 2 gives row 3. Entry 0 and any out-of-range entry give −1, the
// "don't move" case.
int winDeleteCat::rowOfEntry(int entry) const {
    if (entry < 1 || entry > static_cast<int>(m_entryRows.size())) return -1;
    return m_entryRows[static_cast<size_t>(entry - 1)];
}

void winDeleteCat::DeleteButton_Action() {
    // A closed dialog's button (a screen reader still finds it until the dialog goes) deletes nothing: the
    // row it was opened for may now be another category's.
    if (m_closed || !clickReaches(DeleteButton)) return;
    // A target of −1 queues no move. The manager still removes the row and queues its id for
    // deletion.
    if (m_manager) m_manager->queueDeletion(m_row, rowOfEntry(categorypopup->currentIndex()));
    closeDialog();
}

void winDeleteCat::CancelButton_Action() {
    if (m_closed || !clickReaches(CancelButton)) return;
    // The "-" button is repainted so that its pressed look is cleared.
    if (m_manager) m_manager->butCatDelete->update();
    closeDialog();
}

bool winDeleteCat::Event_KeyDown(const QString& key) {
    if (key == QLatin1String("\x1b") || (key.compare(QLatin1String("d")) == 0 && keyboard::commandKey()))
        closeDialog(); // as Cancel: nothing is queued
    return false;
}

void winDeleteCat::keyPressEvent(QKeyEvent* event) {
    QString key = event->text();
    if (event->key() == Qt::Key_Escape) key = QStringLiteral("\x1b");
    // With Control held the text is a control character; the key itself is what was typed.
    if (event->key() == Qt::Key_D && (event->modifiers() & Qt::ControlModifier)) key = QStringLiteral("d");
    Event_KeyDown(key);
    // Once the dialog is closed, the key is not passed on, so Return cannot go on to press Delete.
    if (m_closed) return;
    QDialog::keyPressEvent(event); // Return presses Delete, the default button
}

// Escape and the window manager's close land here, so they close through the same m_closed guard.
void winDeleteCat::reject() {
    closeDialog();
}

void winDeleteCat::closeDialog() {
    // Only the first call has any effect, so closing twice runs done() once.
    if (m_closed) return;
    m_closed = true;
    done(QDialog::Rejected); // hidden now, deleted on the next turn of the event loop
}

void winDeleteCat::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(QRect(0, 0, width(), height()), catcolor::Window);
    g.setPen(QPen(Qt::black, 1));
    // Separator line between the texts and the buttons, which sit at y 200.
    g.drawLine(22, 180, 379, 180);
}
