#include "platform/ui/ListBox.h"

#include "platform/ui/ClickReach.h"
#include "platform/ui/ListBoxAccessible.h"
#include "platform/ui/StoreWait.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

// ---- model

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}
int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_shown;
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.row(), index.column());
    // What a screen reader reads of the cell. The delegate paints every cell through the list's hooks, so
    // a ticked state draws no check box of the style's.
    case Qt::AccessibleTextRole:
        if (accessibility) {
            QString name = accessibility(index.row(), index.column()).name;
            if (!name.isEmpty()) return name;
        }
        return {};
    case Qt::CheckStateRole:
        if (const std::optional<bool> checked = checkedAt(index.row(), index.column()))
            return static_cast<int>(*checked ? Qt::Checked : Qt::Unchecked);
        return {};
    default:
        return {};
    }
}

std::optional<bool> ListModel::checkedAt(int row, int column) const {
    if (!accessibility || row < 0 || row >= rowCount() || column < 0 || column >= m_shown)
        return std::nullopt;
    return accessibility(row, column).checked;
}

std::vector<std::optional<bool>> ListModel::checkedRow(int row) const {
    std::vector<std::optional<bool>> states;
    if (!accessibility) return states;
    for (int column = 0; column < m_shown; ++column)
        states.push_back(checkedAt(row, column));
    return states;
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Editable so that code can open an editor; the view has no edit triggers of its own. Checkable where
    // the cell is a box to tick, for a screen reader: the list's own presses do the ticking, and the view
    // never hands a press or a key to the delegate.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (checkedAt(index.row(), index.column())) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void ListModel::setShownColumns(int count) {
    count = std::max(1, count);
    if (count == m_shown) return;
    beginResetModel();
    m_shown = count;
    endResetModel();
}

QString ListModel::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0) return {};
    const QStringList& cells = m_rows[static_cast<size_t>(row)];
    return column < cells.size() ? cells[column] : QString();
}

void ListModel::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0) return;
    const auto before = checkedRow(row);
    QStringList& cells = m_rows[static_cast<size_t>(row)];
    ++m_generation;
    if (column == m_identityColumn) rowsMoved();
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    if (column < m_shown) emit dataChanged(index(row, column), index(row, column));
    // A data column (a flag) may tick or untick a shown cell, and no change of that cell's data says so.
    reportChecked(row, before);
}

void ListModel::reportChecked(int row, const std::vector<std::optional<bool>>& before) {
    for (int column = 0; column < static_cast<int>(before.size()); ++column)
        if (checkedAt(row, column) != before[static_cast<size_t>(column)])
            emit cellCheckedChanged(row, column);
}

void ListModel::insertRowCells(int row, const QStringList& cells) {
    row = std::clamp(row, 0, rowCount());
    ++m_generation;
    rowsMoved();
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, cells);
    endInsertRows();
}

void ListModel::replaceRows(QVector<QStringList>&& rows) {
    ++m_generation;
    rowsMoved();
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(static_cast<size_t>(rows.size()));
    for (QStringList& cells : rows)
        m_rows.push_back(cells.isEmpty() ? QStringList{QString()} : std::move(cells));
    endResetModel();
}

bool ListModel::updateRows(QVector<QStringList>&& rows) {
    for (QStringList& cells : rows)
        if (cells.isEmpty()) cells = QStringList{QString()};
    const auto at = [](auto& list, qsizetype k) -> decltype(auto) { return list[static_cast<size_t>(k)]; };
    const qsizetype oldCount = rowCount();
    const qsizetype newCount = rows.size();
    const qsizetype common = std::min(oldCount, newCount);
    // A held row equal to its new row takes the new one's data: rows shared with whoever keeps them (the
    // fills' cache) compare at once next time, and no second copy of them stays alive.
    const auto same = [](QStringList& held, const QStringList& cells) {
        if (held.constData() == cells.constData() && held.size() == cells.size()) return true;
        if (held != cells) return false;
        held = cells;
        return true;
    };
    qsizetype head = 0;
    while (head < common && same(at(m_rows, head), rows[head]))
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && same(at(m_rows, oldCount - 1 - tail), rows[newCount - 1 - tail]))
        ++tail;
    const qsizetype oldMiddle = oldCount - head - tail;
    const qsizetype newMiddle = newCount - head - tail;
    if (oldMiddle == 0 && newMiddle == 0) return false;
    ++m_generation;
    rowsMoved(); // a row rewritten in place may now show another item

    // Between the equal head and tail, the rows gained or lost go where they leave the fewest of the other
    // rows to rewrite: a row inserted or removed in the middle moves nothing around it.
    const bool removing = oldMiddle > newMiddle;
    const qsizetype paired = std::min(oldMiddle, newMiddle);
    const qsizetype gap = removing ? oldMiddle - newMiddle : newMiddle - oldMiddle;
    const auto oldAcross = [&](qsizetype j) -> const QStringList& {
        return at(m_rows, head + j + (removing ? gap : 0));
    };
    const auto newAcross = [&](qsizetype j) -> const QStringList& {
        return rows[head + j + (removing ? 0 : gap)];
    };
    qsizetype split = paired; // the paired rows before the gap
    if (gap > 0 && paired > 0) {
        std::vector<qsizetype> before(static_cast<size_t>(paired) + 1, 0);
        std::vector<qsizetype> after(static_cast<size_t>(paired) + 1, 0);
        for (qsizetype j = 0; j < paired; ++j)
            at(before, j + 1) = at(before, j) + (at(m_rows, head + j) != rows[head + j] ? 1 : 0);
        for (qsizetype j = paired - 1; j >= 0; --j)
            at(after, j) = at(after, j + 1) + (oldAcross(j) != newAcross(j) ? 1 : 0);
        for (qsizetype q = 0; q <= paired; ++q)
            if (at(before, q) + at(after, q) < at(before, split) + at(after, split)) split = q;
    }

    // Writes the new row into the held row at `row` where they differ; the rows written are repainted.
    qsizetype first = -1, last = -1;
    const auto repaint = [&] {
        if (first >= 0)
            emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), m_shown - 1));
        first = last = -1;
    };
    const auto write = [&](qsizetype row, QStringList& cells) {
        QStringList& held = at(m_rows, row);
        if (same(held, cells)) return;
        held = std::move(cells);
        if (first >= 0 && row != last + 1) repaint(); // one change per run of rewritten rows
        if (first < 0) first = row;
        last = row;
    };
    for (qsizetype j = 0; j < split; ++j)
        write(head + j, rows[head + j]);
    repaint();
    const int from = static_cast<int>(head + split);
    if (gap > 0 && removing) {
        beginRemoveRows({}, from, from + static_cast<int>(gap) - 1);
        m_rows.erase(m_rows.begin() + from, m_rows.begin() + from + gap);
        endRemoveRows();
    } else if (gap > 0) {
        beginInsertRows({}, from, from + static_cast<int>(gap) - 1);
        m_rows.insert(m_rows.begin() + from, std::make_move_iterator(rows.begin() + from),
                      std::make_move_iterator(rows.begin() + from + gap));
        endInsertRows();
    }
    // The paired rows after the gap now sit where their new rows go.
    for (qsizetype j = split; j < paired; ++j) {
        const qsizetype row = head + j + (removing ? 0 : gap);
        write(row, rows[row]);
    }
    repaint();
    return true;
}

void ListModel::removeRowAt(int row) {
    if (row < 0 || row >= rowCount()) return;
    ++m_generation;
    rowsMoved();
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void ListModel::moveRowTo(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount()) return;
    ++m_generation;
    rowsMoved();
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    QStringList moved = std::move(m_rows[static_cast<size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(moved));
    endMoveRows();
}

void ListModel::clear() {
    ++m_generation;
    rowsMoved();
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ListModel::setIdentityColumn(int column) {
    m_identityColumn = std::max(-1, column);
    rowsMoved();
}

int ListModel::rowOfId(const QString& id) const {
    if (m_indexedAt != m_layoutGeneration) {
        m_rowsById.clear();
        m_rowsById.reserve(static_cast<qsizetype>(m_rows.size()));
        for (int row = 0; row < rowCount(); ++row)
            if (QString text = cell(row, m_identityColumn); !text.isEmpty()) m_rowsById.insert(text, row);
        m_indexedAt = m_layoutGeneration;
    }
    return m_rowsById.value(id, -1);
}

RowIdentity ListModel::identityOf(int row) const {
    if (row < 0 || row >= rowCount()) return {QString(), -1};
    if (m_identityColumn < 0) return {QString(), row};
    RowIdentity identity{cell(row, m_identityColumn), 0};
    if (identity.text.isEmpty())
        for (int above = 0; above < row; ++above)
            if (cell(above, m_identityColumn).isEmpty()) ++identity.occurrence;
    return identity;
}

int ListModel::rowOf(const RowIdentity& identity, int near) const {
    if (identity.occurrence < 0) return -1;
    if (m_identityColumn < 0) return identity.occurrence < rowCount() ? identity.occurrence : -1;
    if (near >= 0 && near < rowCount() && identityOf(near) == identity) return near;
    if (!identity.text.isEmpty()) return rowOfId(identity.text);
    for (int row = 0, left = identity.occurrence; row < rowCount(); ++row)
        if (cell(row, m_identityColumn).isEmpty() && left-- == 0) return row;
    return -1;
}

// ---- delegate

namespace {
const char* const kEditorIndex = "qmEditorIndex";

class CellEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};
} // namespace

ListDelegate::ListDelegate(ListBox* list) : QStyledItemDelegate(list), m_list(list) {}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    m_list->paintCell(*painter, option.rect, index.row(), index.column(), index.row() == m_list->listIndex(),
                      true);
}

QWidget* ListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    auto* editor = new CellEditor(parent);
    editor->setFrame(false);
    editor->setFont(m_list->font());
    editor->setProperty(kEditorIndex, QVariant::fromValue(QPersistentModelIndex(index)));
    ListBox* list = m_list;
    const QPersistentModelIndex at(index);
    QObject::connect(editor, &QLineEdit::textEdited, list, [list, at] { list->editorTextChanged(at); });
    return editor;
}

bool ListDelegate::eventFilter(QObject* watched, QEvent* event) {
    // A press elsewhere takes the focus from the editor before the press itself is delivered.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        m_list->editEndedByPress();
    if (event->type() == QEvent::KeyPress) {
        // Tab in a name follows the window's focus chain, as it does outside the editor: where the window has
        // none (the main window) the edit neither ends nor moves on to another cell.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
        const auto at = watched->property(kEditorIndex).value<QPersistentModelIndex>();
        if (m_list->editorKey(at, static_cast<QKeyEvent*>(event)->text())) return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void ListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(index.data(Qt::EditRole).toString());
}

void ListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) model->setData(index, line->text(), Qt::EditRole);
}

void ListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
    QRect r = option.rect;
    r.setHeight(ListBox::kRowHeight - 1);
    editor->setGeometry(r);
}

// ---- list

namespace {
// How many edit-end events that a mouse press set off are running now, in any list.
int& pressCommitDepth() {
    static int depth = 0;
    return depth;
}
} // namespace

ListBox::ListBox(QWidget* parent)
    : QTableView(parent), m_model(new ListModel(this)), m_delegate(new ListDelegate(this)) {
    // Qt's own table reading selects a cell at a screen reader's Toggle, where a box must be ticked.
    static const bool tableInstalled = [] {
        QAccessible::installFactory(&listboxaccessible::create);
        return true;
    }();
    Q_UNUSED(tableInstalled);
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false); // the cells draw their own lines, so that each direction can be switched
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setDragEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ListBox::rowsChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ListBox::rowsChanged);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, &ListBox::rowsChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ListBox::rowsChanged);
    m_model->accessibility = [this](int row, int column) {
        return onCellAccessibility ? onCellAccessibility(row, column) : CellAccessibility{};
    };
    connect(m_model, &ListModel::cellCheckedChanged, this, &ListBox::announceChecked);
}

void ListBox::announceChecked(int row, int column) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
    if (!cell) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(cell, changed);
    QAccessible::updateAccessibility(&event);
}

void ListBox::rowsChanged() {
    // Only a commit that a press set off (the press took the focus from the editor) is followed by that
    // press; one ended by a key or by code is followed by nothing.
    if (pressCommitDepth() == 0 || m_rowsChangedByCommit) return;
    m_rowsChangedByCommit = true;
    QTimer::singleShot(0, this, [this] { m_rowsChangedByCommit = false; });
}

void ListBox::setColumnCount(int shown) {
    endEdit();
    m_model->setShownColumns(shown);
    m_reportedIndex = -1;
    layoutColumns();
}

void ListBox::setColumnWidths(const QString& widthsText) {
    m_widthsText = widthsText;
    layoutColumns();
}

int ListBox::actualColumnWidth(int column) const {
    if (column < 0 || column >= columnCount() || isColumnHidden(column)) return 0;
    return columnWidth(column);
}

void ListBox::setGridLines(bool horizontal, bool vertical) {
    m_hLines = horizontal;
    m_vLines = vertical;
    viewport()->update();
}

void ListBox::layoutColumns() {
    if (m_layingOut) return;
    m_layingOut = true;
    const int n = columnCount();
    const int avail = viewport()->width();
    const QStringList items = m_widthsText.split(QLatin1Char(','));
    std::vector<int> fixed(static_cast<size_t>(n), -1);
    std::vector<double> weight(static_cast<size_t>(n), 0.0);
    int used = 0;
    double totalWeight = 0;
    for (int c = 0; c < n; ++c) {
        QString item = c < items.size() ? items[c].trimmed() : QString();
        if (m_widthsText.trimmed().isEmpty() || item.isEmpty()) item = QStringLiteral("1*");
        if (item.endsWith(QLatin1Char('*'))) {
            bool ok = false;
            double w = item.chopped(1).trimmed().toDouble(&ok);
            if (item.size() == 1) w = 1, ok = true;
            weight[static_cast<size_t>(c)] = ok && w > 0 ? w : 0;
            totalWeight += weight[static_cast<size_t>(c)];
        } else if (item.endsWith(QLatin1Char('%'))) {
            const int w = static_cast<int>(avail * item.chopped(1).trimmed().toDouble() / 100.0);
            fixed[static_cast<size_t>(c)] = std::max(0, w);
            used += fixed[static_cast<size_t>(c)];
        } else {
            fixed[static_cast<size_t>(c)] = std::max(0, item.toInt());
            used += fixed[static_cast<size_t>(c)];
        }
    }
    int remaining = std::max(0, avail - used);
    int lastStar = -1;
    for (int c = 0; c < n; ++c)
        if (fixed[static_cast<size_t>(c)] < 0 && weight[static_cast<size_t>(c)] > 0) lastStar = c;
    int starLeft = remaining;
    for (int c = 0; c < n; ++c) {
        int w = fixed[static_cast<size_t>(c)];
        if (w < 0) {
            const double wt = weight[static_cast<size_t>(c)];
            if (wt <= 0)
                w = 0;
            else if (c == lastStar)
                w = starLeft; // the last share takes the rounding
            else
                w = static_cast<int>(remaining * wt / totalWeight);
            starLeft -= w;
        }
        setColumnHidden(c, w == 0);
        if (w > 0 && columnWidth(c) != w) setColumnWidth(c, w);
    }
    m_layingOut = false;
}

void ListBox::addRow(const QString& firstCell) {
    addRow(QStringList{firstCell});
}

void ListBox::addRow(const QStringList& cells) {
    m_model->insertRowCells(listCount(), cells.isEmpty() ? QStringList{QString()} : cells);
    m_lastIndex = listCount() - 1;
    reportSelection();
}

void ListBox::insertRow(int row, const QString& firstCell) {
    row = std::clamp(row, 0, listCount());
    m_model->insertRowCells(row, QStringList{firstCell});
    m_lastIndex = row;
    reportSelection();
}

void ListBox::removeRow(int row) {
    if (row < 0 || row >= listCount()) return;
    if (isEditing() && m_editIndex.row() == row) endEdit();
    // Removing the selected row leaves no row selected (the view would otherwise pick a neighbour), and the
    // change is reported once, after the row is gone.
    m_muted = true;
    if (listIndex() == row) selectionModel()->clear();
    m_model->removeRowAt(row);
    m_muted = false;
    reportSelection();
}

void ListBox::deleteAllRows() {
    if (isEditing()) endEdit();
    m_model->clear();
    m_lastIndex = -1;
    reportSelection();
}

void ListBox::setRows(QVector<QStringList> rows) {
    if (isEditing()) endEdit();
    m_model->replaceRows(std::move(rows));
    m_lastIndex = listCount() - 1;
    reportSelection();
}

void ListBox::updateRows(QVector<QStringList> rows) {
    if (isEditing()) endEdit();
    const int selected = listIndex();
    m_muted = true;
    const bool changed = m_model->updateRows(std::move(rows));
    if (changed) {
        // The selection keeps its index, whatever rows came or went before it, and puts it back without
        // scrolling: the rows on screen stay where the user has them.
        const bool scrolling = hasAutoScroll();
        setAutoScroll(false);
        if (selected >= listCount())
            selectionModel()->clear();
        else if (selected >= 0 && listIndex() != selected)
            selectionModel()->setCurrentIndex(rowIndex(selected), QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
        setAutoScroll(scrolling);
        rowsChanged(); // rewritten rows count as changed rows for a press that a commit set off
    }
    m_muted = false;
    m_lastIndex = listCount() - 1;
    reportSelection();
}

quint64 ListBox::contentGeneration() const {
    return m_model->generation();
}

QString ListBox::text() const {
    if (QLineEdit* e = activeEditor()) return e->text();
    const int row = listIndex();
    return row >= 0 ? cell(row, 0) : QString();
}

int ListBox::listIndex() const {
    if (!selectionModel()) return -1;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::setListIndex(int row) {
    if (row < 0 || row >= listCount()) {
        selectionModel()->clear();
    } else {
        selectionModel()->setCurrentIndex(rowIndex(row),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    reportSelection();
    viewport()->update();
}

// The row's index in its first shown column: the arrow keys move the current index by shown columns only,
// and from a hidden one they would not move it at all.
QModelIndex ListBox::rowIndex(int row) const {
    int column = 0;
    while (column + 1 < columnCount() && isColumnHidden(column))
        ++column;
    return m_model->index(row, column);
}

void ListBox::reportSelection() {
    if (m_muted) return;
    const int now = listIndex();
    if (now == m_reportedIndex) return;
    m_reportedIndex = now;
    viewport()->update();
    if (onChange) onChange();
}

void ListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    reportSelection();
}

int ListBox::scrollPosition() const {
    return verticalScrollBar()->value();
}
void ListBox::setScrollPosition(int row) {
    verticalScrollBar()->setValue(std::max(0, row));
}

int ListBox::rowAtY(int y) const {
    const int top = listCount() > 0 ? rowViewportPosition(0) : 0;
    const int offset = y - top;
    return offset < 0 ? -1 : offset / kRowHeight;
}

// ---- editing

void ListBox::editCell(int row, int column) {
    if (row < 0 || row >= listCount() || column < 0 || column >= columnCount() || isColumnHidden(column))
        return;
    endEdit(); // one editor at a time; the earlier one is committed first
    m_editEndedByPress = false;
    const QModelIndex at = m_model->index(row, column);
    // A row added just now is not in the scroll range until the delayed layout runs; the cell must be seen.
    executeDelayedItemsLayout();
    scrollTo(at);
    m_editIndex = at;
    edit(at);
    QLineEdit* editor = activeEditor();
    if (!editor) {
        m_editIndex = QPersistentModelIndex();
        return;
    }
    editor->setFocus(Qt::OtherFocusReason);
    if (onCellGotFocus) onCellGotFocus(row, column);
}

QLineEdit* ListBox::activeEditor() const {
    if (!m_editIndex.isValid()) return nullptr;
    return qobject_cast<QLineEdit*>(indexWidget(m_editIndex));
}

void ListBox::endEdit() {
    QLineEdit* editor = activeEditor();
    if (!editor) {
        m_editIndex = QPersistentModelIndex();
        return;
    }
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint) {
    // Only the editor that is open now is closed; a second close of the same editor (the focus leaving it
    // while it is torn down) is ignored, so the edit-end event runs once per editor.
    if (!m_editIndex.isValid() || editor != indexWidget(m_editIndex)) return;
    const int row = m_editIndex.row();
    const int column = m_editIndex.column();
    m_editIndex = QPersistentModelIndex();
    // No hint: an ended edit never opens the next cell.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    viewport()->update();
    const int byPress = std::exchange(m_editEndedByPress, false) ? 1 : 0;
    pressCommitDepth() += byPress;
    if (onCellLostFocus) onCellLostFocus(row, column);
    pressCommitDepth() -= byPress;
}

void ListBox::editorTextChanged(const QModelIndex& index) {
    if (index.isValid() && onCellTextChange) onCellTextChange(index.row(), index.column());
}

bool ListBox::editorKey(const QModelIndex& index, const QString& key) {
    return index.isValid() && onCellKeyDown && onCellKeyDown(index.row(), index.column(), key);
}

// ---- drawing

namespace {

// What a cell covers of the device's pixels: the whole pixels its rectangle falls nearest to, the bands of
// them its rules take at the bottom and the right, and what is left inside. Each is given in the painter's
// coordinates, pulled in from the pixel edges by a sixteenth of a pixel, so that the paint engine's rounding
// of a fill or a clip (by edges or by position and size) lands on those same pixels. At a fractional scale a
// rule one pixel of the list wide is not a whole number of the device's: drawn as such, it took one or two
// pixels by where it fell, and the cells' clips, rounded by position and size, left a pixel between some rows
// that no cell painted.
struct CellPixels {
    QRectF inside, bottomRule, rightRule;
};

CellPixels cellPixels(const QPainter& p, const QRect& cell, bool bottomRule, bool rightRule) {
    const QTransform& toDevice = p.deviceTransform();
    const QTransform toPainter = toDevice.inverted();
    const QRectF on = toDevice.mapRect(QRectF(cell));
    const double left = std::round(on.left()), top = std::round(on.top());
    const double right = std::round(on.right()), bottom = std::round(on.bottom());
    // A rule is as many whole device pixels as fit in one of the list's, and never none.
    const double across = bottomRule ? std::max(1.0, std::floor(std::abs(toDevice.m22()))) : 0.0;
    const double down = rightRule ? std::max(1.0, std::floor(std::abs(toDevice.m11()))) : 0.0;
    const auto back = [&](double l, double t, double r, double b) {
        constexpr double kIn = 1.0 / 16;
        return toPainter.mapRect(QRectF(QPointF(l + kIn, t + kIn), QPointF(r - kIn, b - kIn)));
    };
    return {back(left, top, right - down, bottom - across), back(left, bottom - across, right, bottom),
            back(right - down, top, right, bottom)};
}

} // namespace

void ListBox::paintCell(QPainter& p, const QRect& rect, int row, int column, bool selected, bool withText) {
    const QSize size = rect.size();
    const CellPixels pixels = cellPixels(p, rect, m_hLines, m_vLines);
    // The hooks paint the cell in its own coordinates, kept off its rules' pixels.
    const auto inCell = [&](const auto& paint) {
        p.save();
        p.setClipRect(pixels.inside);
        p.translate(rect.topLeft());
        paint();
        p.restore();
    };
    bool drewBackground = false;
    if (onCellBackgroundPaint) inCell([&] { drewBackground = onCellBackgroundPaint(p, row, column, size); });
    if (!drewBackground)
        p.fillRect(pixels.inside,
                   palette().color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));

    const QString text = withText ? cell(row, column) : QString();
    const bool editing = m_editIndex.isValid() && m_editIndex.row() == row && m_editIndex.column() == column;
    if (!text.isEmpty() && !editing) {
        inCell([&] {
            p.setFont(font());
            const bool highlighted = selected && !drewBackground;
            p.setPen(
                palette().color(QPalette::Active, highlighted ? QPalette::HighlightedText : QPalette::Text));
            const QFontMetrics fm(font());
            const int x = 4;
            const int y = (size.height() + fm.ascent() - fm.descent()) / 2;
            if (!onCellTextPaint || !onCellTextPaint(p, row, column, x, y)) p.drawText(x, y, text);
        });
    }

    const QColor rule(0xD4, 0xD4, 0xD4);
    if (m_hLines) p.fillRect(pixels.bottomRule, rule);
    if (m_vLines) p.fillRect(pixels.rightRule, rule);
}

void ListBox::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    QPainter p(viewport());
    // The empty rows below the last row get the same cell painting, with row numbers from listCount() on.
    const int count = listCount();
    int y = count > 0 ? rowViewportPosition(count - 1) + rowHeight(count - 1) : 0;
    for (int row = count; y < viewport()->height(); ++row, y += kRowHeight) {
        if (y + kRowHeight <= 0) continue;
        for (int c = 0; c < columnCount(); ++c) {
            if (isColumnHidden(c)) continue;
            paintCell(p, QRect(columnViewportPosition(c), y, columnWidth(c), kRowHeight), row, c, false,
                      false);
        }
    }
    if (m_reordering && m_dropRow >= 0 && m_dropRow < count) {
        const int top = rowViewportPosition(m_dropRow);
        const int lineY = m_dropRow > m_pressRow ? top + kRowHeight - 2 : top;
        p.fillRect(QRect(0, lineY, viewport()->width(), 2), Qt::black);
    }
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    layoutColumns();
}

bool ListBox::viewportEvent(QEvent* event) {
    const bool result = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) layoutColumns();
    return result;
}

void ListBox::updateGeometries() {
    QTableView::updateGeometries();
    layoutColumns(); // the scroll bar may have come or gone
}

// ---- mouse and keys

void ListBox::press(QMouseEvent* event) {
    m_pressed = false;
    m_pressRow = -1;
    m_reordering = false;
    if (event->button() != Qt::LeftButton) return;
    if (std::exchange(m_rowsChangedByCommit, false)) return; // aimed at rows that a commit has just replaced
    pressAt(event->position().toPoint());
}

void ListBox::pressAt(QPoint pos) {
    if (onMouseDown && onMouseDown(pos.x(), pos.y())) return;
    int row = rowAtY(pos.y());
    const int column = columnAt(pos.x());
    if (row >= 0 && row < listCount() && column >= 0 && onCellClick) {
        const QRect r = visualRect(m_model->index(row, column));
        if (onCellClick(row, column, pos.x() - r.x(), pos.y() - r.y())) return;
    }
    if (row >= listCount() || column < 0) row = -1; // the click hook may have refilled the list
    setListIndex(row);
    m_pressed = true;
    m_pressRow = row;
    m_pressPos = pos;
}

void ListBox::clickCell(int row, int column) {
    if (row < 0 || row >= listCount() || column < 0 || column >= columnCount() || isColumnHidden(column))
        return;
    // An action that reached the program while it waited for the store was aimed at a row that may have
    // moved.
    if (!clickReaches(this) || storewait::holding()) return;
    const QPoint at = visualRect(m_model->index(row, column)).center();
    m_pressed = false;
    m_pressRow = -1;
    m_reordering = false;
    pressAt(at);
    // The release follows at once, where the press was: no drag.
    if (std::exchange(m_pressed, false) && onMouseUp) onMouseUp(at.x(), at.y());
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    press(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    press(event);
    if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !m_dragReorder || m_pressRow < 0 || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint pos = event->position().toPoint();
    if (!m_reordering && (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance()) return;
    m_reordering = true;
    m_dropRow = std::clamp(rowAtY(pos.y()), 0, std::max(0, listCount() - 1));
    viewport()->update();
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (m_reordering) {
        m_reordering = false;
        const int from = m_pressRow;
        const int to = m_dropRow;
        viewport()->update();
        // The drop lands on the row under the pointer: the dragged row takes that row's index.
        const bool handled = onDragReorderRows && onDragReorderRows(to, -1);
        if (!handled && from >= 0 && to >= 0 && from < listCount() && to < listCount() && from != to) {
            m_model->moveRowTo(from, to);
            setListIndex(to);
        }
        if (onDropObject) onDropObject();
    }
    if (wasPressed && event->button() == Qt::LeftButton && onMouseUp) onMouseUp(pos.x(), pos.y());
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) break;
        QTableView::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Everything else (Backspace and Delete above all) is the window's to handle.
    event->ignore();
}

// A list's items are its rows: Home and End go to the first and the last row, as in any list, not to the
// first and the last column of the current row as in a table.
QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if ((action == MoveHome || action == MoveEnd) && listCount() > 0) {
        const QModelIndex current = currentIndex();
        const int column = current.isValid() ? current.column() : rowIndex(0).column();
        return m_model->index(action == MoveHome ? 0 : listCount() - 1, column);
    }
    return QTableView::moveCursor(action, modifiers);
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (onGotFocus) onGotFocus();
}

void ListBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu base(this);
    const QPoint pos = event->pos();
    if (!onConstructContextualMenu || !onConstructContextualMenu(base, pos.x(), pos.y()) || base.isEmpty())
        return;
    QAction* hit = popupMenu(base, event->globalPos());
    if (hit && onContextualMenuAction) onContextualMenuAction(hit);
}

void takeWindowFocus(QWidget* window) {
    if (!window) return;
    for (ListBox* list : window->findChildren<ListBox*>())
        if (list->isEditing()) list->endEdit();
    window->setFocus(Qt::OtherFocusReason);
}
