#include "platform/ui/ListBoxAccessible.h"

#include "platform/ui/ClickReach.h"
#include "platform/ui/ListBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// Qt's table views number their children as a grid with a heading row above the rows and a heading column
// before the columns, shown or not, and name a cell by that number in the focus and selection events they
// raise. The list keeps that numbering, its headings being children that show nothing.
int childNumber(int row, int column, int columns) {
    return (row + 1) * (columns + 1) + column + 1;
}

// A child of a list's table: a cell, a heading of the heading row (no row) or one of the heading column
// (column -1). It names its row by what the row shows (ListBox::rowIdentity), not by its place, and reads the
// row that shows it at each question: a refill that moves the row takes the cell along, and one that leaves
// the row out leaves the cell invalid. A screen reader told of a cell (a tick announced on it) never reads
// another row under it, whatever rows the refill moved, rewrote in place or left out.
class ListCell : public QAccessibleInterface,
                 public QAccessibleTableCellInterface,
                 public QAccessibleActionInterface {
public:
    static constexpr int kGone = -2; // the row it names is no longer in the list

    // `seenAt`: the row it is made for.
    ListCell(ListBox* list, std::optional<RowIdentity> row, int column, int seenAt)
        : m_list(list), m_row(std::move(row)), m_column(column), m_seenAt(seenAt) {}

    // -1 for a heading of the heading row.
    int row() const {
        if (!m_list) return kGone;
        if (!m_row) return -1;
        m_seenAt = m_list->rowWithIdentity(*m_row, m_seenAt);
        return m_seenAt >= 0 ? m_seenAt : kGone;
    }
    int column() const { return m_column; }
    ListBox* list() const { return m_list; }

    bool isValid() const override {
        return m_list && row() >= -1 && m_column >= -1 && m_column < m_list->model()->columnCount();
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
        if (!m_row && m_column < 0) return QAccessible::Pane;
        if (!m_row) return QAccessible::ColumnHeader;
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
    int rowIndex() const override { return row(); }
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
        if (!isCell() || !clickReaches(m_list)) return;
        ListBox* list = m_list;
        const int row = this->row(), column = m_column;
        if (isBox() && (name == toggleAction() || name == pressAction())) {
            // The click may refill the list and move this cell's row: nothing of it is used after.
            list->clickCell(row, column);
        } else if (name == toggleAction() && list->listIndex() != row) {
            list->setListIndex(row);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool isCell() const { return isValid() && m_row && m_column >= 0; }
    QModelIndex index() const { return m_list->model()->index(row(), m_column); }
    // A box to tick: its owner gives it a ticked state.
    bool isBox() const { return isCell() && (index().flags() & Qt::ItemIsUserCheckable); }

    QPointer<ListBox> m_list;
    std::optional<RowIdentity> m_row; // none: the heading row
    int m_column;
    mutable int m_seenAt; // the row it was last found in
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

    // The cells find their rows by what the rows show, whatever rows came, went or moved: nothing to
    // renumber, and nothing to forget, since a cell whose row was left out reads it again once it is back
    // (completed goals shown again, a search cleared).
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    ListBox* list() const { return static_cast<ListBox*>(widget()); }

    // The child at (row, column) of the grid, made once for what the row shows and kept while the list lives.
    QAccessibleInterface* childOf(int row, int column) const {
        std::optional<RowIdentity> identity;
        if (row >= 0) identity = list()->rowIdentity(row);
        const Key key{identity.has_value(), identity.value_or(RowIdentity{}), column};
        const auto found = m_children.find(key);
        if (found != m_children.end())
            if (QAccessibleInterface* child = QAccessible::accessibleInterface(found->second)) return child;
        auto* child = new ListCell(list(), std::move(identity), column, row);
        m_children[key] = QAccessible::registerAccessibleInterface(child);
        return child;
    }

    void forget() {
        for (const auto& [key, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

    // Whether it names a row, what that row shows, and the column.
    using Key = std::tuple<bool, RowIdentity, int>;
    mutable std::map<Key, QAccessible::Id> m_children;
};

} // namespace

namespace listboxaccessible {

QAccessibleInterface* create(const QString& className, QObject* object) {
    if (className != QLatin1String("ListBox")) return nullptr;
    auto* list = qobject_cast<ListBox*>(object);
    return list ? new ListTable(list) : nullptr;
}

} // namespace listboxaccessible
