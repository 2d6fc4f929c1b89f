#include "ui/categories/winEditCategories.h"

#include "platform/sql/SqlText.h"
#include "platform/system/DesktopServices.h"
#include "platform/system/Timings.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/ClickReach.h"
#include "prefs/PrefsFile.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"
#include "ui/categories/CategoryMessages.h"
#include "ui/categories/winDeleteCat.h"
#include "ui/shared/ListRows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {
constexpr Locks kTopLeft = Locks(Lock::Left) | Lock::Top;

int orderOf(const ListBox* list, int row) {
    return sqltext::leadingInt(list->cell(row, CatsBoxRow::Order));
}
} // namespace

winEditCategories::winEditCategories(CategoryManagerHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("winEditCategories"));
    setWindowTitle(catmsg::kManagerTitle);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setPalette(listcolor::lightPalette()); // the window is painted light: its buttons and list are too
    m_layout = std::make_unique<AnchorLayout>(this);
    CreateControls();
    wire();
    for (PlasticButtonClass* b : {butCatAdd, butCatDelete})
        b->open();
    updateCatsbuts(); // the open event: "+" enabled and "-" disabled on the empty list
}

winEditCategories::~winEditCategories() = default;

void winEditCategories::CreateControls() {
    TemplateName1 = m_layout->add(new QLabel(catmsg::kCategories), QStringLiteral("TemplateName1"), nullptr,
                                  QRect(22, 19, 87, 20), kTopLeft);
    QFont title = TemplateName1->font();
    title.setPixelSize(14);
    title.setBold(true);
    TemplateName1->setFont(title);
    QPalette black = TemplateName1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    TemplateName1->setPalette(black);

    const auto button = [this](const QString& name, int left, const QString& caption, const QString& spoken) {
        auto* b = m_layout->add(new PlasticButtonClass, name, nullptr, QRect(left, 14, 25, 25), kTopLeft);
        b->setPieces(m_hooks.buttonPieces);
        b->Caption = caption;
        b->setAccessibleName(spoken);
        b->TextFont = QStringLiteral("System");
        b->TextSize = 12;
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    butCatAdd = button(QStringLiteral("butCatAdd"), 326, catmsg::kAdd, catmsg::kAddName);
    butCatDelete = button(QStringLiteral("butCatDelete"), 355, catmsg::kDelete, catmsg::kDeleteName);

    CatsBox =
        m_layout->add(new ListBox, QStringLiteral("CatsBox"), nullptr, QRect(22, 44, 358, 254), kTopLeft);
    CatsBox->setAccessibleName(catmsg::kCategories);
    CatsBox->setColumnCount(CatsBoxRow::Shown);
    CatsBox->setColumnWidths(CatsBoxRow::Widths);
    CatsBox->setRowIdentityColumn(CatsBoxRow::Id);
    CatsBox->setGridLines(true, true);
    CatsBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CatsBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CatsBox->setDragReorderRows(true);
    QFont listFont = CatsBox->font();
    listFont.setPixelSize(12);
    CatsBox->setFont(listFont);

    PushButton3 = m_layout->add(new QPushButton(catmsg::kCancel), QStringLiteral("PushButton3"), nullptr,
                                QRect(208, 315, 80, 20), kTopLeft);
    PushButton1 = m_layout->add(new QPushButton(catmsg::kOK), QStringLiteral("PushButton1"), nullptr,
                                QRect(300, 315, 80, 20), kTopLeft);
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    PushButton3->setAutoDefault(false);
}

void winEditCategories::wire() {
    butCatAdd->onAction = [this] { butCatAdd_Action(); };
    butCatDelete->onAction = [this] { butCatDelete_Action(); };
    CatsBox->onCellBackgroundPaint = [this](QPainter& g, int row, int column, QSize cell) {
        return CatsBox_CellBackgroundPaint(g, row, column, cell);
    };
    CatsBox->onCellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return CatsBox_CellTextPaint(g, row, column, x, y);
    };
    CatsBox->onCellClick = [this](int row, int column, int x, int y) {
        return CatsBox_CellClick(row, column, x, y);
    };
    CatsBox->onCellAccessibility = [this](int row, int column) {
        return CatsBox_CellAccessibility(row, column);
    };
    CatsBox->onCellGotFocus = [this](int row, int column) { CatsBox_CellGotFocus(row, column); };
    CatsBox->onCellTextChange = [this](int row, int column) { CatsBox_CellTextChange(row, column); };
    CatsBox->onCellLostFocus = [this](int row, int column) { CatsBox_CellLostFocus(row, column); };
    CatsBox->onDoubleClick = [this] { CatsBox_DoubleClick(); };
    CatsBox->onChange = [this] { CatsBox_Change(); };
    CatsBox->onDragReorderRows = [this](int newPosition, int parentRow) {
        return CatsBox_DragReorderRows(newPosition, parentRow);
    };
    CatsBox->onEnableMenuItems = [this] { CatsBox_EnableMenuItems(); };
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });
}

QColor winEditCategories::paletteEntry(int entry) const {
    return m_hooks.palette ? m_hooks.palette(entry) : QColor();
}

QRect winEditCategories::mainWindowBounds() const {
    return m_hooks.mainWindowBounds ? m_hooks.mainWindowBounds() : QRect();
}

// ---- the window

QPoint placedOverMainWindow(const QRect& mainWindow, QSize size) {
    return QPoint(static_cast<int>(mainWindow.left() + mainWindow.width() * 0.5 - size.width() * 0.5),
                  static_cast<int>(mainWindow.top() + (mainWindow.height() - size.height()) / 3.0));
}

void winEditCategories::openingSequence() {
    resetEditState();
    m_editsStored = false;
    setGeometry(QRect(placedOverMainWindow(mainWindowBounds(), size()), size()));
    show();
    activateWindow();
    DBpopulateCatsBox();
    updateCatsbuts();
}

void winEditCategories::DBpopulateCatsBox() {
    const auto rows = DatabaseMethods::DBmanagedCategories();
    if (!rows) {
        // The list keeps the rows it had.
        DatabaseMethods::DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return;
    }
    CatsBox->deleteAllRows();
    for (const ManagedCategory& c : *rows)
        CatsBox->addRow(QStringList{c.order, c.name, QString(), c.id, c.color});
    CatsBox->setListIndex(-1);
}

QString winEditCategories::nameBeingEdited() const {
    if (QLineEdit* editor = CatsBox->activeEditor()) return editor->text();
    const int s = CatsBox->listIndex();
    return s >= 0 && s < CatsBox->listCount() ? CatsBox->cell(s, CatsBoxRow::Name) : QString();
}

void winEditCategories::updateCatsbuts() {
    const int n = CatsBox->listCount();
    if (n < kMaxRows && !(cellEdit && nameBeingEdited().isEmpty()))
        butCatAdd->Enable();
    else
        butCatAdd->Disable();
    const int s = CatsBox->listIndex();
    if (s >= 0 && s < n)
        butCatDelete->Enable();
    else
        butCatDelete->Disable();
    butCatDelete->update();
    butCatAdd->update();
}

void winEditCategories::ineditmode(bool on) {
    updateCatsbuts();
    if (on) {
        if (CatsBox->listCount() >= kMaxRows) butCatAdd->Disable();
        butCatDelete->Disable();
    }
    if (m_hooks.enableEditMenu) m_hooks.enableEditMenu(on);
}

void winEditCategories::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(QRect(0, 0, width(), height()), catcolor::Window);
}

void winEditCategories::hideEvent(QHideEvent* event) {
    // The manager switches the whole Edit menu off when a name edit ends; the main window needs it back.
    if (m_hooks.enableEditMenu) m_hooks.enableEditMenu(true);
    QDialog::hideEvent(event);
}

void winEditCategories::closeEvent(QCloseEvent* event) {
    // The window is only ever hidden; closing it by the window manager is a Cancel.
    event->ignore();
    PushButton3_Action();
}

void winEditCategories::keyPressEvent(QKeyEvent* event) {
    // Return in an open name ends that edit only; it reaches OK, the default button, when no name is open.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && CatsBox->isEditing()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void winEditCategories::reject() {
    PushButton3_Action(); // Escape
}

void winEditCategories::resetEditState() {
    if (CatsBox->isEditing()) {
        // Nothing typed reaches the list, and the edit's end changes no row.
        m_resetting = true;
        if (QLineEdit* editor = CatsBox->activeEditor()) editor->setText(goalEdit);
        CatsBox->endEdit();
        m_resetting = false;
    }
    goalEdit.clear();
    cellEdit = addingstep = pendingstep = pendingcomplete = false;
    movecat.clear();
    catdeleteid.clear();
}

// ---- rows: drawing and colours

bool winEditCategories::CatsBox_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell) {
    const int n = CatsBox->listCount();
    if (row >= n) {
        g.fillRect(QRect(0, 0, CatsBox->viewport()->width(), 100), catcolor::EmptyArea);
        return true;
    }
    if (column != CatsBoxRow::Swatch) return false;
    const QColor colour = swatchColour(row);
    if (colour != listcolor::fromText(CatsBox->cell(row, CatsBoxRow::Color)))
        CatsBox->setCell(row, CatsBoxRow::Color, prefsfile::colourText(colour)); // kept from now on
    g.fillRect(QRect(0, 0, CatsBox->actualColumnWidth(CatsBoxRow::Swatch), cell.height()), colour);
    return true;
}

QColor winEditCategories::swatchColour(int row) const {
    const QColor colour = listcolor::fromText(CatsBox->cell(row, CatsBoxRow::Color));
    if ((colour.rgb() & 0xFFFFFF) != 0) return colour;
    // No colour chosen yet: a palette entry by the number of rows.
    const int n = CatsBox->listCount();
    return paletteEntry(n % 10 == 0 ? 10 : n % 10);
}

// The colour cell is a picture only: it reads the colour it shows, in words, and whose it is.
CellAccessibility winEditCategories::CatsBox_CellAccessibility(int row, int column) const {
    if (column != CatsBoxRow::Swatch) return {};
    const QString name = CatsBox->cell(row, CatsBoxRow::Name);
    const QString colour = listcolor::inWords(swatchColour(row));
    return {name.isEmpty() ? catmsg::kColour.arg(colour) : catmsg::kColourOf.arg(name, colour), std::nullopt};
}

bool winEditCategories::CatsBox_CellTextPaint(QPainter&, int, int, int, int) {
    return false;
}

bool winEditCategories::CatsBox_CellClick(int row, int column, int, int) {
    if (column == CatsBoxRow::Swatch && row >= 0 && row < CatsBox->listCount()) {
        quint32 rgb = listcolor::fromText(CatsBox->cell(row, CatsBoxRow::Color)).rgb() & 0xFFFFFF;
        // A cancelled pick leaves rgb as it was, and that is what goes back into the row.
        services::colorPicker().pickColor(rgb, catmsg::kSelectColor);
        if (row < CatsBox->listCount()) {
            CatsBox->setCell(row, CatsBoxRow::Color, prefsfile::colourText(QColor::fromRgb(rgb)));
            CatsBox->viewport()->update();
        }
    }
    updateCatsbuts();
    return false;
}

// ---- naming, adding and reordering

void winEditCategories::butCatAdd_Action() {
    if (!clickReaches(butCatAdd)) return;
    if (cellEdit && nameBeingEdited().isEmpty()) return;
    addingstep = true;
    pendingstep = cellEdit;
    const int s = CatsBox->listIndex();
    int row;
    if (s < 0 || s >= CatsBox->listCount()) {
        CatsBox->addRow(QString());
        row = CatsBox->listCount() - 1;
    } else {
        row = s + 1;
        CatsBox->insertRow(row, QString());
    }
    // The row whose name opens is the selected one, so that the rules that read the selected row's name
    // read the name being typed.
    CatsBox->setListIndex(row);
    CatsBox->editCell(row, CatsBoxRow::Name);
    ineditmode(true);
}

void winEditCategories::CatsBox_CellGotFocus(int row, int column) {
    goalEdit = CatsBox->cell(row, column);
    if (QLineEdit* editor = CatsBox->activeEditor()) {
        editor->deselect();
        editor->end(false);
    }
    cellEdit = true;
    butCatAdd->Disable();
}

void winEditCategories::CatsBox_CellTextChange(int, int) {
    if (!nameBeingEdited().isEmpty() && CatsBox->listCount() < kMaxRows)
        butCatAdd->Enable();
    else
        butCatAdd->Disable();
}

void winEditCategories::CatsBox_CellLostFocus(int row, int column) {
    if (m_resetting) return;
    if (CatsBox->cell(row, column).isEmpty()) {
        if (addingstep)
            CatsBox->removeRow(row); // a new row left without a name is dropped
        else
            CatsBox->setCell(row, column, goalEdit); // a cleared name comes back
    }
    addingstep = pendingstep;
    cellEdit = pendingstep;
    pendingstep = false;
    ineditmode(false);
}

void winEditCategories::CatsBox_DoubleClick() {
    const int s = CatsBox->listIndex();
    if (s < 0 || s >= CatsBox->listCount()) return; // no row to rename
    CatsBox->editCell(s, CatsBoxRow::Name);
    ineditmode(true);
}

void winEditCategories::CatsBox_Change() {
    if (cellEdit) return;
    updateCatsbuts();
    // OK ended an edit and the list reported its selection afterwards: the commit OK owes runs here, once.
    if (pendingcomplete) {
        pendingcomplete = false;
        completechanges(); // a refused one has shown its alert
    }
}

bool winEditCategories::CatsBox_DragReorderRows(int newPosition, int) {
    const int s = CatsBox->listIndex();
    const int p = newPosition;
    const int n = CatsBox->listCount();
    if (s < 0 || s >= n || p < 0 || p >= n) return false;
    const int t = orderOf(CatsBox, p);
    const int o = orderOf(CatsBox, s);
    const auto shift = [this](int from, int to, int by) {
        for (int i = from; i <= to; ++i)
            CatsBox->setCell(i, CatsBoxRow::Order, QString::number(orderOf(CatsBox, i) + by));
    };
    if (t < o)
        shift(p, s, +1); // the row goes up: those it passes go down one
    else
        shift(s, p, -1);
    CatsBox->setCell(s, CatsBoxRow::Order, QString::number(t));
    return false; // the list moves the row
}

void winEditCategories::CatsBox_EnableMenuItems() {
    if (m_hooks.enableEditCopy) m_hooks.enableEditCopy(cellEdit);
}

// ---- deleting

void winEditCategories::butCatDelete_Action() {
    if (!clickReaches(butCatDelete)) return;
    const int s = CatsBox->listIndex();
    if (s < 0 || s >= CatsBox->listCount()) {
        updateCatsbuts();
        return;
    }
    winDeleteCat* dialog = winDeleteCat::instance(this);
    dialog->fill(s);
    dialog->show();
    dialog->activateWindow();
}

std::vector<int> winEditCategories::moveTargets(int row) const {
    std::vector<int> rows;
    for (int i = 0; i < CatsBox->listCount(); ++i) {
        // A row the user added has no category in the store yet: goals moved there would belong to none.
        if (i != row && !sqltext::id(CatsBox->cell(i, CatsBoxRow::Id)).isNull()) rows.push_back(i);
    }
    return rows;
}

void winEditCategories::queueDeletion(int row, int targetRow) {
    const int n = CatsBox->listCount();
    if (row < 0 || row >= n) return;
    if (targetRow >= 0 && targetRow < n && targetRow != row)
        movecat << CatsBox->cell(row, CatsBoxRow::Id) + storemsg::kSeparator +
                       CatsBox->cell(targetRow, CatsBoxRow::Id);
    for (int i = row; i < n; ++i)
        CatsBox->setCell(i, CatsBoxRow::Order, QString::number(orderOf(CatsBox, i) - 1));
    catdeleteid << sqltext::leadingInt64(CatsBox->cell(row, CatsBoxRow::Id));
    CatsBox->removeRow(row);
    butCatDelete->update();
    if (CatsBox->listCount() == 0)
        butCatDelete->Disable();
    else
        butCatDelete->Enable();
    updateCatsbuts();
}

// ---- OK, Cancel and the commit

CategoryEdits winEditCategories::edits() const {
    CategoryEdits e;
    for (int r = 0; r < CatsBox->listCount(); ++r)
        e.rows.push_back({CatsBox->cell(r, CatsBoxRow::Id), CatsBox->cell(r, CatsBoxRow::Name),
                          CatsBox->cell(r, CatsBoxRow::Color)});
    for (const QString& entry : movecat) {
        const QStringList f = entry.split(storemsg::kSeparator);
        e.moves.push_back({f.value(0), f.value(1)});
    }
    e.deletions.assign(catdeleteid.begin(), catdeleteid.end());
    return e;
}

void winEditCategories::PushButton1_Action() {
    if (!clickReaches(PushButton1)) return;
    timings::action("category-manager-ok");
    if (cellEdit) {
        pendingcomplete = true;
        takeWindowFocus(this); // ends the edit: its text is kept or undone as on any other end
        updateCatsbuts();
        if (pendingcomplete) {
            pendingcomplete = false;
            completechanges();
        }
    } else {
        pendingcomplete = false;
        completechanges();
    }
}

void winEditCategories::PushButton3_Action() {
    if (!clickReaches(PushButton3)) return;
    resetEditState();
    hide();
}

bool winEditCategories::completechanges() {
    // Once stored, the edits are spent until the next opening reads the store again: the rows the user
    // added have no ids yet, and writing them again would add their categories a second time.
    if (m_editsStored) return true;
    // A refused commit keeps every edit, the queued deletions included, for the user to try again or cancel.
    if (!DatabaseMethods::DBcommitCategoryEdits(edits())) return false;
    m_editsStored = true;
    movecat.clear();
    catdeleteid.clear();
    if (m_hooks.refreshAfterCommit) m_hooks.refreshAfterCommit();
    hide();
    return true;
}
