#include "platform/ui/ListBoxAccessible.h"

#include "platform/ui/ListBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>
#include <map>
#include <utility>

namespace {

// Qt's table views number their children as a grid with a heading row above the rows and a heading column
// before the columns, shown or not, and name a cell by that number in the focus and selection events they
// raise. The list keeps that numbering, its headings being children that show nothing.
int childNumber(int row, int column, int columns) {
    return (row + 1) * (columns + 1) + column + 1;
}

// A child of a list's table at (row, column) of that grid: a cell, or with row -1 a heading of the heading
// row, with column -1 one of the heading column. It reads the list as it is at each question, so that a
// refill that no screen reader was told of never leaves it reading an older row.
class ListCell : public QAccessibleInterface,
                 public QAccessibleTableCellInterface,
                 public QAccessibleActionInterface {
public:
    ListCell(ListBox* list, int row, int column) : m_list(list), m_row(row), m_column(column) {}

    int row() const { return m_row; }
    int column() const { return m_column; }
    ListBox* list() const { return m_list; }
    void moveTo(int row, int column) {
        m_row = row;
        m_column = column;
    }

    bool isValid() const override {
        return m_list && m_row >= -1 && m_column >= -1 && m_row < m_list->model()->rowCount() &&
               m_column < m_list->model()->columnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isCell()) return {};
        const QModelIndex at = index();
        if (t == QAccessible::Name) {
            const QString name = at.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? at.data(Qt::DisplayRole).toString() : name;
        }
        if (t == QAccessible::Description) return at.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    // A cell's text changes only through the list's own edits, which store what they write.
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isCell()) return {};
        const QRect r = m_list->visualRect(index());
        return r.isEmpty() ? QRect() : r.translated(m_list->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override {
        if (m_row < 0 && m_column < 0) return QAccessible::Pane;
        if (m_row < 0) return QAccessible::ColumnHeader;
        if (m_column < 0) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State st;
        if (!isCell()) {
            st.invisible = true; // the list shows no headings
            return st;
        }
        const QModelIndex at = index();
        const QRect shown(m_list->viewport()->mapToGlobal(QPoint(0, 0)), m_list->viewport()->size());
        if (!shown.intersects(rect())) st.invisible = true;
        if (m_list->selectionModel()->isSelected(at)) st.selected = true;
        if (m_list->currentIndex() == at) st.focused = true;
        const QVariant checked = at.data(Qt::CheckStateRole);
        if (checked.isValid() && (at.flags() & Qt::ItemIsUserCheckable)) {
            st.checkable = true;
            st.checked = checked.toInt() == Qt::Checked;
        }
        if (at.flags() & Qt::ItemIsSelectable) st.selectable = st.focusable = true;
        return st;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (!isCell()) return nullptr;
        if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // Table cell.
    bool isSelected() const override { return isCell() && m_list->selectionModel()->isSelected(index()); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // Actions.
    QStringList actionNames() const override {
        if (!isValid()) return {};
        if (isBox()) return {toggleAction(), pressAction()};
        return {toggleAction()};
    }
    void doAction(const QString& name) override {
        if (!isCell()) return;
        ListBox* list = m_list;
        const int row = m_row, column = m_column;
        if (isBox() && (name == toggleAction() || name == pressAction())) {
            // The click may refill the list, and a refill may delete this cell: nothing of it is used after.
            list->clickCell(row, column);
        } else if (name == toggleAction() && list->listIndex() != row) {
            list->setListIndex(row);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool isCell() const { return isValid() && m_row >= 0 && m_column >= 0; }
    QModelIndex index() const { return m_list->model()->index(m_row, m_column); }
    // A box to tick: its owner gives it a ticked state.
    bool isBox() const { return isCell() && (index().flags() & Qt::ItemIsUserCheckable); }

    QPointer<ListBox> m_list;
    int m_row;
    int m_column;
};

class ListTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListTable(ListBox* list) : QAccessibleWidget(list, QAccessible::Table) {}
    ~ListTable() override { forget(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The children are the grid's, headings included; the list's scroll bars and viewport are none of them.
    int childCount() const override { return (rowCount() + 1) * (columnCount() + 1); }
    QAccessibleInterface* child(int number) const override {
        if (number < 0 || number >= childCount()) return nullptr;
        const int across = columnCount() + 1;
        return childOf(number / across - 1, number % across - 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const ListCell*>(child);
        if (!cell || cell->list() != list() || !cell->isValid()) return -1;
        return childNumber(cell->row(), cell->column(), columnCount());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex at = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? cellAt(at.row(), at.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = list()->currentIndex();
        return current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
    }

    // Table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
        return childOf(row, column);
    }
    int selectedCellCount() const override { return isRowSelected(list()->listIndex()) ? columnCount() : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const int row = list()->listIndex();
        for (int column = 0; row >= 0 && column < columnCount(); ++column)
            cells << cellAt(row, column);
        return cells;
    }
    QString columnDescription(int column) const override {
        return list()->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString rowDescription(int row) const override {
        return list()->model()->headerData(row, Qt::Vertical).toString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return list()->listIndex() >= 0 ? 1 : 0; }
    int columnCount() const override { return list()->model()->columnCount(); }
    int rowCount() const override { return list()->model()->rowCount(); }
    // A list selects rows, one at a time.
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        const int row = list()->listIndex();
        return row >= 0 ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && list()->listIndex() == row; }
    bool selectRow(int row) override {
        if (row < 0 || row >= rowCount()) return false;
        list()->setListIndex(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    // As in Qt's tables of single selection, a screen reader cannot unselect the one row selected.
    bool unselectRow(int row) override { return row >= 0 && row < rowCount() && list()->listIndex() < 0; }
    bool unselectColumn(int) override { return false; }

    // A screen reader is told of the rows that came and went (the view raises these while one is active):
    // the children of the rows after them move with their rows, so that each keeps naming the same row.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        switch (event->modelChangeType()) {
        case QAccessibleTableModelChangeEvent::DataChanged:
            return;
        case QAccessibleTableModelChangeEvent::RowsInserted:
        case QAccessibleTableModelChangeEvent::RowsRemoved:
            shift(true, event->firstRow(), event->lastRow(),
                  event->modelChangeType() == QAccessibleTableModelChangeEvent::RowsInserted);
            return;
        case QAccessibleTableModelChangeEvent::ColumnsInserted:
        case QAccessibleTableModelChangeEvent::ColumnsRemoved:
            shift(false, event->firstColumn(), event->lastColumn(),
                  event->modelChangeType() == QAccessibleTableModelChangeEvent::ColumnsInserted);
            return;
        case QAccessibleTableModelChangeEvent::ModelReset:
            break;
        }
        forget();
    }

private:
    ListBox* list() const { return static_cast<ListBox*>(widget()); }

    // The child at (row, column) of the grid, made once and kept until its row or column goes.
    QAccessibleInterface* childOf(int row, int column) const {
        const auto found = m_children.find({row, column});
        if (found != m_children.end())
            if (QAccessibleInterface* child = QAccessible::accessibleInterface(found->second)) return child;
        auto* child = new ListCell(list(), row, column);
        m_children[{row, column}] = QAccessible::registerAccessibleInterface(child);
        return child;
    }

    // Rows (or columns) `first` to `last` were inserted, or removed.
    void shift(bool rows, int first, int last, bool inserted) {
        if (first < 0 || last < first) return forget();
        const int count = last - first + 1;
        std::map<std::pair<int, int>, QAccessible::Id> kept;
        for (const auto& [key, id] : m_children) {
            std::pair<int, int> at = key;
            int& place = rows ? at.first : at.second;
            if (place >= first) {
                if (!inserted && place <= last) {
                    QAccessible::deleteAccessibleInterface(id);
                    continue;
                }
                place += inserted ? count : -count;
                if (auto* cell = static_cast<ListCell*>(QAccessible::accessibleInterface(id)))
                    cell->moveTo(at.first, at.second);
            }
            kept.emplace(at, id);
        }
        m_children = std::move(kept);
    }

    void forget() {
        for (const auto& [at, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

    mutable std::map<std::pair<int, int>, QAccessible::Id> m_children; // by row and column of the grid
};

} // namespace

namespace listboxaccessible {

QAccessibleInterface* create(const QString& className, QObject* object) {
    if (className != QLatin1String("ListBox")) return nullptr;
    auto* list = qobject_cast<ListBox*>(object);
    return list ? new ListTable(list) : nullptr;
}

} // namespace listboxaccessible
