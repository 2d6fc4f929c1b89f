#pragma once
// An owner-drawn control: a paint hook, mouse hooks, drops of the program's own drag type only, and drags
// started from it. A press that the mouse-down hook takes (answers true) brings the drag and mouse-up hooks
// of that press.
#include <QPixmap>
#include <QWidget>
#include <functional>

class QDrag;
class QMimeData;

// The one drag type the program exchanges between its own controls; drop targets take nothing else. A drag
// of that type also names the process that started it: another copy of the program (or anything else that
// copies the type) is refused like any foreign drag.
inline constexpr char kPrivateDragType[] = "application/x-quillmarch-item";
inline constexpr char kPrivateDragProcess[] = "application/x-quillmarch-process";

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    // The picture shown as the control's background, under whatever the paint hook draws.
    void setBackdrop(const QPixmap& picture);
    QPixmap backdrop() const { return m_backdrop; }

    std::function<void(QPainter& g)> onPaint;
    std::function<bool(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseDrag;
    std::function<void(int x, int y)> onMouseUp;
    std::function<void(int x, int y)>
        onMouseMove; // the pointer moves over the control with no press going on
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;

    // Drops: the hooks get the dragged text. Enter and over answer true to refuse the drag.
    void setAcceptsPrivateDrops(bool on) { setAcceptDrops(on); }
    std::function<bool(const QString& payload)> onDragEnter;
    std::function<bool(int x, int y, const QString& payload)> onDragOver;
    std::function<void()> onDragExit;
    std::function<void(const QString& payload)> onDropObject;

    // Runs a drag of `payload` with `image` held at `hotSpot` from the pointer and returns when it has ended.
    // The drag swallows the button's release, so the press's mouse-up hook runs here, after the drag.
    Qt::DropAction startDrag(const QString& payload, const QPixmap& image, const QPoint& hotSpot);
    bool isPressed() const { return m_pressed; }

    // How drags are run: QDrag::exec by default; tests deliver the drop themselves.
    using DragRunner = std::function<Qt::DropAction(QDrag& drag, QWidget* source)>;
    static void setDragRunner(DragRunner runner); // empty restores QDrag::exec

    // The data of a drag of `payload` as this process starts it (the caller owns it).
    static QMimeData* privateData(const QString& payload);
    static bool isOurs(const QMimeData* data);       // our type, from this process
    static QString payloadOf(const QMimeData* data); // empty when the data is not ours

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPixmap m_backdrop;
    bool m_pressed = false;
    bool m_dragging = false;
};
