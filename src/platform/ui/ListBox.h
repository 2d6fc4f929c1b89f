#pragma once
// The list control of the windows: rows of text cells, of which only the first `columnCount` are shown (the
// rest are data columns that other code reads), widths set by a widths text ("0,21,1*"), 21 px rows, no
// heading, owner drawing through paint hooks, cell clicks with the position in the cell, in-place editing
// opened from code, and row reordering by dragging, done by the list's own mouse tracking.
#include "platform/ui/Menus.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QMenu;

// What a screen reader hears of a cell whose painting says more than its text: a name (empty: its text) and,
// for a cell that ticks or unticks something, whether it is ticked.
struct CellAccessibility {
    QString name;
    std::optional<bool> checked; // none: the cell is no check box
};

// What a row shows, for whoever holds on to a row through the list's refills (a screen reader's cell): the
// text of the list's identity column, a stored id that no other row holds, or, for a row not stored yet
// (no id), how many such rows come before it. A list without an identity column knows its rows by their
// places alone.
struct RowIdentity {
    QString text;
    int occurrence = 0;
    friend bool operator==(const RowIdentity&, const RowIdentity&) = default;
    friend bool operator<(const RowIdentity& a, const RowIdentity& b) {
        return a.occurrence != b.occurrence ? a.occurrence < b.occurrence : a.text < b.text;
    }
};

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Asked for a shown cell's name and ticked state; without it a cell reads its text and ticks nothing.
    std::function<CellAccessibility(int row, int column)> accessibility;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setShownColumns(int count);
    int shownColumns() const { return m_shown; }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void insertRowCells(int row, const QStringList& cells);
    void replaceRows(QVector<QStringList>&& rows); // one reset of the views, whatever the number of rows
    // The rows made `rows` by changing only what differs: rows equal to those held are left alone (shared
    // rows compare at once), differing ones are written in place, and the rows gained or lost go in one
    // insertion or removal. False, and nothing changed, when the rows are the same.
    bool updateRows(QVector<QStringList>&& rows);
    // Counts every change of a row or a cell, so that whoever filled the list can tell it is as they left it.
    quint64 generation() const { return m_generation; }
    void setIdentityColumn(int column); // -1: none
    RowIdentity identityOf(int row) const;
    // -1 when no row shows it now; `near` is where it was last seen, most often where it still is.
    int rowOf(const RowIdentity& identity, int near = -1) const;
    void removeRowAt(int row);
    void moveRowTo(int from, int to);
    void clear();

signals:
    // A shown cell was ticked or unticked by a change of one cell of its row; the rows of a refill tell
    // their changes as changed data only.
    void cellCheckedChanged(int row, int column);

private:
    std::optional<bool> checkedAt(int row, int column) const;
    std::vector<std::optional<bool>> checkedRow(int row) const; // by shown column; empty without the hook
    void reportChecked(int row, const std::vector<std::optional<bool>>& before);

    void rowsMoved() { ++m_layoutGeneration; } // rows came, went or moved, or an identity changed
    int rowOfId(const QString& id) const;

    std::vector<QStringList> m_rows; // every cell of a row, shown and data columns alike
    int m_shown = 1;
    quint64 m_generation = 0;
    int m_identityColumn = -1;
    quint64 m_layoutGeneration = 0;
    // The row of each stored id, made when first asked after the rows moved, for a screen reader's cell whose
    // row moved: a tick announced with no screen reader reading never asks.
    mutable QHash<QString, int> m_rowsById;
    mutable quint64 m_indexedAt = ~quint64{0};
};

class ListBox;

class ListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListDelegate(ListBox* list);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListBox* m_list;
};

class ListBox : public QTableView, public MenuEnabler {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 21;

    explicit ListBox(QWidget* parent = nullptr);

    // Columns. Cells beyond the shown count are kept with the row but never drawn.
    void setColumnCount(int shown);
    int columnCount() const { return m_model->shownColumns(); }
    // "N" is N pixels (0 hides the column), "N*" shares what is left by weight, "N%" is a share of the width;
    // columns beyond the text share what is left like "1*".
    void setColumnWidths(const QString& widthsText);
    QString columnWidths() const { return m_widthsText; }
    int actualColumnWidth(int column) const; // 0 for a hidden column
    void setGridLines(bool horizontal, bool vertical);

    // Rows.
    void addRow(const QString& firstCell = {});
    void addRow(const QStringList& cells);
    void insertRow(int row, const QString& firstCell = {});
    void removeRow(int row);
    void deleteAllRows();
    // Every row replaced at once: what deleteAllRows() and then addRow() for each row leave, in one change
    // of the view instead of one per row.
    void setRows(QVector<QStringList> rows);
    // The list made to hold `rows` by changing only the rows that differ, for a refill of a list on screen:
    // the selected row index and the scroll position stay (a selection past the new end is cleared), and
    // the same rows change nothing at all. An open editor is ended first, as for setRows.
    void updateRows(QVector<QStringList> rows);
    // Changes with every change of the rows or their cells, whoever makes it.
    quint64 contentGeneration() const;
    // The data column whose text names what a row shows (a stored id). A screen reader's cell stays with what
    // its row shows: a refill that moves the row takes the cell along, and one that leaves it out leaves the
    // cell reading nothing, never another row that took its place. Without one, a cell reads its place.
    void setRowIdentityColumn(int column) { m_model->setIdentityColumn(column); }
    RowIdentity rowIdentity(int row) const { return m_model->identityOf(row); }
    int rowWithIdentity(const RowIdentity& identity, int near = -1) const {
        return m_model->rowOf(identity, near);
    }
    int listCount() const { return m_model->rowCount(); }
    int lastIndex() const { return m_lastIndex; } // the row added or inserted last, -1 before any
    QString cell(int row, int column) const { return m_model->cell(row, column); }
    void setCell(int row, int column, const QString& text) { m_model->setCell(row, column, text); }
    // The editor's text while a cell is edited, else the first cell of the selected row.
    QString text() const;

    // Selection: -1 for none. Setting it raises onChange when it changes.
    int listIndex() const;
    void setListIndex(int row);

    int scrollPosition() const;
    void setScrollPosition(int row);

    // In-place editing, opened only from code. onCellGotFocus runs once the editor is open, onCellTextChange
    // on every change of its text, onCellLostFocus right after the text is written back to the cell, before
    // the focus change that closed the editor reaches anything else. A press that closes an editor by taking
    // the focus is placed after that commit: when the commit changed the rows of a list, that press on the
    // list is dropped (no click, selection or drag), since the row under the pointer may no longer be the one
    // the user aimed at.
    void editCell(int row, int column);
    bool isEditing() const { return m_editIndex.isValid(); }
    QLineEdit* activeEditor() const;
    void endEdit(); // commits and closes the open editor, if any

    // What a click on the middle of a shown cell does (the hooks of a press and a release, the selection),
    // for a screen reader's action on the cell; nothing where no click could reach the list (its window
    // closed, another window modal).
    void clickCell(int row, int column);
    // Tells a screen reader that a cell was ticked or unticked by a change of other rows than its own (a
    // change of its own row by setCell() tells it itself).
    void announceChecked(int row, int column);

    void setDragReorderRows(bool on) { m_dragReorder = on; }
    bool dragReorderRows() const { return m_dragReorder; }
    bool isReordering() const { return m_reordering; }

    // Hooks, named after the events of the windows that handle them. Painters get a painter whose origin is
    // the cell's top-left corner, clipped to the cell less the pixels of its rules: a hook fills the whole
    // cell, and the rules stay one even line at any scale of the screen. Rows at or past listCount() are the
    // empty rows below the last. Background: true = the list draws no background (no plain fill, no selection
    // highlight) in that cell.
    std::function<bool(QPainter& g, int row, int column, QSize cell)> onCellBackgroundPaint;
    // Text: the painter holds the list's pen and font; the hook may change them. True = the hook drew the
    // text.
    std::function<bool(QPainter& g, int row, int column, int x, int y)> onCellTextPaint;
    // A press on a row's cell, x and y inside the cell. True = handled: the list neither selects nor drags.
    std::function<bool(int row, int column, int x, int y)> onCellClick;
    std::function<bool(int x, int y)> onMouseDown; // true = handled, nothing else happens for the press
    std::function<void(int x, int y)> onMouseUp;
    std::function<void()> onChange; // the selected row changed, also in code
    std::function<void()> onDoubleClick;
    std::function<void()> onGotFocus;
    std::function<void(int row, int column)> onCellGotFocus;
    std::function<void(int row, int column)> onCellTextChange;
    std::function<void(int row, int column)> onCellLostFocus;
    std::function<bool(int row, int column, const QString& key)>
        onCellKeyDown; // true = the editor skips the key
    // Asked before a dragged row moves to `newPosition` (the index it takes once moved). True = handled: the
    // list does not move the row. onDropObject follows in either case.
    std::function<bool(int newPosition, int parentRow)> onDragReorderRows;
    std::function<void()> onDropObject;
    std::function<bool(QMenu& base, int x, int y)> onConstructContextualMenu; // true = show the menu
    std::function<bool(QAction* hitItem)> onContextualMenuAction;
    std::function<void()> onEnableMenuItems;
    // What a screen reader hears of a row's shown cell where the painting, not the text, tells it: a picture
    // of a box or a star, a colour. Asked again whenever it reads the cell; a cell ticked or unticked by
    // setCell() is announced. A cell with a ticked state is a box to tick: the screen reader's Toggle or
    // Press on it is a click on it (clickCell).
    std::function<CellAccessibility(int row, int column)> onCellAccessibility;

    void enableMenuItems() override {
        if (onEnableMenuItems) onEnableMenuItems();
    }

    // Used by the delegate.
    void paintCell(QPainter& p, const QRect& rect, int row, int column, bool selected, bool withText);
    void editorTextChanged(const QModelIndex& index);
    bool editorKey(const QModelIndex& index, const QString& key);
    void editEndedByPress() { m_editEndedByPress = true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void press(QMouseEvent* event);
    void pressAt(QPoint pos);
    void layoutColumns();
    void reportSelection();
    QModelIndex rowIndex(int row) const;
    void rowsChanged();
    int rowAtY(int y) const; // row under a viewport y, past the last row included (listCount() or more)

    ListModel* m_model;
    ListDelegate* m_delegate;
    QString m_widthsText;
    bool m_hLines = true;
    bool m_vLines = true;
    bool m_layingOut = false;
    bool m_muted = false;
    int m_lastIndex = -1;
    int m_reportedIndex = -1;
    QPersistentModelIndex m_editIndex;
    bool m_editEndedByPress = false;    // the open editor lost the focus to a mouse press
    bool m_rowsChangedByCommit = false; // by a commit that a press set off; until that press or the next turn

    bool m_dragReorder = false;
    bool m_pressed = false; // a press that the hooks did not take
    int m_pressRow = -1;
    QPoint m_pressPos;
    bool m_reordering = false;
    int m_dropRow = -1;
};

// Ends every in-place edit in `window` (each edit-end event runs now) and gives the window itself the
// keyboard focus, as a window does before a command that must see the lists committed. Works also while the
// window is not the active one, when a focus change alone would not reach the editors.
void takeWindowFocus(QWidget* window);
