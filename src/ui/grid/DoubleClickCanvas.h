#pragma once
#include "platform/ui/Canvas.h"

// A board cell: a canvas that knows its place (1 to 9) on the board.
class DoubleClickCanvas : public Canvas {
    Q_OBJECT
public:
    DoubleClickCanvas(int index, QWidget* parent = nullptr) : Canvas(parent), m_index(index) {
        setFocusPolicy(Qt::NoFocus);
    }
    int index() const { return m_index; }
    std::function<void(int index)> onDoubleClick;

private:
    int m_index;
};
