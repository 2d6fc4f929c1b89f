#pragma once
// A splitter bar 8 px thick between panes of a window. A bar wider than tall moves up and down, a taller one
// left and right. `Position` is the bar's top (or left) in its parent; writing it moves the bar, resizes and
// moves the controls attached on either side, and raises onSplitterMoved, every time, also when the position
// did not change. With DockAfter on, a bar that comes within DockAfterSize of the parent's far edge snaps to
// that edge.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class WindowSplitter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 8;

    explicit WindowSplitter(QWidget* parent = nullptr);

    // Told by the bar's first shape that is not square, and kept: a vertical bar squeezed to no height
    // while its window shrinks is still vertical.
    bool isHorizontal() const;
    int position() const { return isHorizontal() ? y() : x(); }
    void setPosition(int position);

    // Least position a user's drag may reach; the window corrects positions set in code itself.
    int minBeforeArea() const { return m_minBefore; }
    void setMinBeforeArea(int px) { m_minBefore = px; }
    int minAfterArea() const { return m_minAfter; }
    void setMinAfterArea(int px) { m_minAfter = px; }
    bool dockAfter() const { return m_dockAfter; }
    void setDockAfter(bool on) { m_dockAfter = on; }
    int dockAfterSize() const { return m_dockAfterSize; }
    void setDockAfterSize(int px) { m_dockAfterSize = px; }
    // The far edge of the parent along the bar's direction of travel, and whether the bar lies in the docking
    // strip.
    int parentExtent() const;
    bool inDockingStrip() const;

    // Attaches a control above (or left of) the bar when `beforeSplitter`, else below (or right of) it. The
    // gap between bar and control stays as it is when attached.
    void addControl(QWidget* control, bool beforeSplitter);

    std::function<void()> onSplitterMoved;
    std::function<void()> onMouseUp;
    std::function<void(QPainter& g)> onPaint; // when set, the bar draws only what the hook draws

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Attached {
        QPointer<QWidget> control;
        bool before;
        int gap; // pixels between the control's near edge and the bar
    };
    void layoutAttached();

    QList<Attached> m_attached;
    int m_minBefore = 0;
    int m_minAfter = 0;
    bool m_dockAfter = false;
    int m_dockAfterSize = 0;
    bool m_dragging = false;
    int m_grab = 0;
    mutable int m_horizontal = -1; // -1 until the bar has had a shape that tells
};
