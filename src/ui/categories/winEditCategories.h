#pragma once
// The category manager, "Manage Categories": the categories' names, colours and order, new categories and
// deletions are edited in its list and two queues, and reach the goal store only when the user presses OK,
// all in one transaction. Cancel drops everything. One instance lives for the whole run, hidden between uses.
#include "controls/PlasticButtonClass.h"
#include "platform/ui/ListBox.h"
#include "store/CategoryManagerStore.h"

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class AnchorLayout;

// What the manager needs of the rest of the program, handed down by the window that owns it.
struct CategoryManagerHooks {
    std::function<QColor(int entry)> palette; // the category palette, entries 1 to 10
    PlasticButtonPieces buttonPieces;         // the pictures of the skinned buttons
    std::function<QRect()> mainWindowBounds;  // the main window's content area on the screen
    std::function<void(bool on)> enableEditMenu;
    std::function<void(bool on)> enableEditCopy;
    // After a commit: the main window's category list and Assign Category entries, its repaint and the
    // board's update in place.
    std::function<void()> refreshAfterCommit;
};

// Where a dialog of `size` goes over the main window: centred across it, a third of the free height down,
// truncated to whole pixels, wherever that lies on the screen.
QPoint placedOverMainWindow(const QRect& mainWindow, QSize size);

class winEditCategories : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 355;
    static constexpr int kMaxRows = 25; // the manager's own limit; the store takes any number

    explicit winEditCategories(CategoryManagerHooks hooks, QWidget* parent = nullptr);
    ~winEditCategories() override;

    // Controls, in creation order.
    QLabel* TemplateName1 = nullptr;
    PlasticButtonClass* butCatAdd = nullptr;
    PlasticButtonClass* butCatDelete = nullptr;
    ListBox* CatsBox = nullptr;
    QPushButton* PushButton3 = nullptr; // Cancel
    QPushButton* PushButton1 = nullptr; // OK

    // State shared by the handlers.
    QString goalEdit;             // the name as it was when its edit began
    bool cellEdit = false;        // a name is open for editing
    bool addingstep = false;      // the row being named was added by "+" and is not stored
    bool pendingstep = false;     // "+" was pressed during an edit: the edit that ends next hands over to it
    bool pendingcomplete = false; // OK ends an edit and owes one commit
    QStringList movecat;          // queued moves "source id<*>target id", in the order queued
    QList<qint64> catdeleteid;    // ids queued for deletion, 0 for a row that was never stored

    // The opening: placed over the main window, shown, refilled from the store, buttons set. Every opening
    // first drops whatever an earlier use left (an open editor, the flags, the queues).
    void openingSequence();
    void DBpopulateCatsBox();
    void updateCatsbuts();
    void ineditmode(bool on);
    // Writes every edit in one transaction and refreshes the main window; false (one alert shown, nothing
    // written, the manager still open with its edits) when the store refused. Edits stored once are never
    // written again: until the next opening, a commit writes nothing.
    bool completechanges();

    // Handlers. Those of the buttons do nothing while no click could reach the button (the window closed,
    // another window modal over it), as when a screen reader presses a closed window's button.
    void butCatAdd_Action();
    void butCatDelete_Action();
    bool CatsBox_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell);
    bool CatsBox_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    bool CatsBox_CellClick(int row, int column, int x, int y);
    CellAccessibility CatsBox_CellAccessibility(int row, int column) const;
    void CatsBox_CellGotFocus(int row, int column);
    void CatsBox_CellTextChange(int row, int column);
    void CatsBox_CellLostFocus(int row, int column);
    void CatsBox_DoubleClick();
    void CatsBox_Change();
    bool CatsBox_DragReorderRows(int newPosition, int parentRow);
    void CatsBox_EnableMenuItems();
    void PushButton1_Action();
    void PushButton3_Action();

    // For the delete-category dialog. The rows that may receive the goals of row `row`: those of stored
    // categories, other than `row` itself, in list order.
    std::vector<int> moveTargets(int row) const;
    // Queues the deletion of row `row`, with a move of its goals into the category of row `targetRow` (-1:
    // no move), takes the row out of the list and renumbers the rows below it.
    void queueDeletion(int row, int targetRow);
    QRect mainWindowBounds() const;

    // The edits as the commit writes them.
    CategoryEdits edits() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void CreateControls();
    void wire();
    void resetEditState();
    // The name that the "+" rules read: while a name is open, the text typed so far; else the selected row's.
    QString nameBeingEdited() const;
    QColor paletteEntry(int entry) const;
    // The colour that a row's colour cell shows: its own, or, while it has none, the palette's entry that
    // its painting will keep in the row.
    QColor swatchColour(int row) const;

    CategoryManagerHooks m_hooks;
    std::unique_ptr<AnchorLayout> m_layout;
    bool m_resetting = false;   // an edit is being dropped: its end changes nothing
    bool m_editsStored = false; // the edits since the opening are in the store
};
