#pragma once
// Absolute placement with locks. Controls are placed by rectangles in the window's content coordinates (also
// those inside a pane), keep their distance to the locked edges of their parent when the parent changes size,
// and stack in the order they were added. Resizing is by difference: a control moved in code keeps its new
// place and only the parent's later size changes are applied to it.
#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

enum class Lock { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Locks, Lock)
Q_DECLARE_OPERATORS_FOR_FLAGS(Locks)

class AnchorLayout : public QObject {
    Q_OBJECT
public:
    // `content` is the window's content area; its size must be the creation size before controls are added.
    explicit AnchorLayout(QWidget* content);

    QWidget* content() const { return m_content; }

    // Puts `w` into `parent` (the content when null) at `rectInContent`, names it, locks it and raises it
    // above everything added before. Returns `w`.
    template <class W>
    W* add(W* w, const QString& name, QWidget* parent, const QRect& rectInContent, Locks locks) {
        addWidget(w, name, parent, rectInContent, locks);
        return w;
    }
    void addWidget(QWidget* w, const QString& name, QWidget* parent, const QRect& rectInContent, Locks locks);

    // The rectangle of `w` in content coordinates, and moving it there (its own locked children follow at
    // once).
    QRect rect(const QWidget* w) const;
    void setRect(QWidget* w, const QRect& rectInContent);
    void setLeft(QWidget* w, int left);
    void setTop(QWidget* w, int top);
    void setWidth(QWidget* w, int width);
    void setHeight(QWidget* w, int height);

    // Re-applies the locks of every control in the content, e.g. after the content was resized while hidden.
    void applyAll();

    // Runs `work` once the change of geometry under way, with every lock that follows from it, is complete;
    // at once when none is under way. Asked again for the same `owner` before then, it runs once.
    static void afterPass(QObject* owner, std::function<void()> work);

    static void setLocks(QWidget* w, Locks locks);
    static Locks locks(const QWidget* w);
    // Sets the geometry of `w` in its parent's coordinates and applies the size change to its locked
    // children.
    static void setGeometry(QWidget* w, const QRect& rectInParent);
    // The geometry last asked for in the parent's coordinates (may have a negative size the widget cannot
    // have).
    static QRect wantedGeometry(const QWidget* w);
    // Applies the change of `parent`'s size since the last time to its locked children.
    static void apply(QWidget* parent);

signals:
    // The content changed size and every control has followed its locks.
    void laidOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint originOf(const QWidget* parent) const;
    QPointer<QWidget> m_content;
};
