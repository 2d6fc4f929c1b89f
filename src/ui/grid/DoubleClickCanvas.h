#pragma once
#include "platform/ui/Canvas.h"

// A board cell: a canvas that knows its place (1 to 9) on the board and paints itself from the main window's
// cell record of that place.
class DoubleClickCanvas : public Canvas {
    Q_OBJECT
public:
    DoubleClickCanvas(int index, QWidget* parent = nullptr) : Canvas(parent), m_index(index) {
        setFocusPolicy(Qt::NoFocus);
    }
    int index() const { return m_index; }
    std::function<void(int index)> onDoubleClick;

    // The grey slot when the cell is empty or being dragged out, else the filled cell.
    void Event_Paint(QPainter& g);
    // The filled cell on any surface of the cell's size (the paint, and the image of a drag); reads the
    // goal's priority and, for a next action, its name from the goal store at each call.
    void paintFilledCell(QPainter& g, int W, int H) const;

private:
    int m_index;
};
