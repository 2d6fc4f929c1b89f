#pragma once
#include "platform/ui/Canvas.h"

class BoardView;

// A board cell: a canvas that knows its place (1 to 9) on the board and paints itself from the board's cell
// record of that place. It shows the open hand over the tile of a filled cell and the closed hand while
// it is pressed, times its own double-clicks from its mouse-ups, and is dragged out onto the done and
// back-burner boxes.
class DoubleClickCanvas : public Canvas {
    Q_OBJECT
public:
    DoubleClickCanvas(int index, QWidget* parent = nullptr);
    int index() const { return m_index; }
    // The board whose cell records the cell shows; an empty cell until it is given one.
    void setBoard(BoardView* board) { m_board = board; }
    // Raised at a mouse-up that completes a double-click; runs to its end before the mouse-up goes on.
    std::function<void(int index)> onDoubleClick;
    // A press with the Option (Alt) key down in the tile of a filled cell.
    std::function<void(int index)> onOptionPress;

    // The grey slot when the cell is empty or being dragged out, else the filled cell.
    void Event_Paint(QPainter& g);
    // The filled cell on any surface of the cell's size (the paint, and the image of a drag); reads the
    // goal's priority and, for a next action, its name from the goal store at each call.
    void paintFilledCell(QPainter& g, int W, int H) const;
    // The filled cell's picture as it is dragged: transparent outside its rounded tile.
    QPixmap dragImage() const;

    void Event_MouseExit();
    void Event_MouseMove(int x, int y);
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseEnter();
    void Event_MouseUp(int x, int y);

    // The tile, where the hands show: more than 10 pixels inside every edge.
    bool inInnerArea(int x, int y) const;
    bool filled() const;

    // What a screen reader reads of the cell, from the board's record at each call: the goal's or step's text
    // (or that the cell is empty), and whether it shows a goal or which goal's next action it shows.
    QString accessibleCellName() const;
    QString accessibleCellDescription() const;

private:
    void hoverCursor(int x, int y);
    void announceNameChange();
    int m_index;
    BoardView* m_board = nullptr;
    // The previous mouse-up in this cell, which a double-click is measured against; none until the first.
    bool m_clicked = false;
    qint64 lastClickTicks = 0;
    int lastClickX = 0;
    int lastClickY = 0;
    QString m_announcedName; // the name a screen reader was last told of
};
