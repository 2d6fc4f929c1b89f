#include "platform/ui/AnchorLayout.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QVariant>

namespace {

const char* const kLocks = "qmLocks";
const char* const kTracked = "qmAnchorSize"; // the parent's size when its children's locks were last applied
const char* const kWanted = "qmWantedRect";  // the rectangle asked for, before negative sizes were cut to 0

// Watches a parent for size changes made outside this helper (window resizes, layouts).
class ResizeWatcher : public QObject {
public:
    explicit ResizeWatcher(QWidget* parent) : QObject(parent) { parent->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == parent())
            AnchorLayout::apply(static_cast<QWidget*>(watched));
        return false;
    }
};

void track(QWidget* parent) {
    if (parent->property(kTracked).isValid()) return;
    parent->setProperty(kTracked, parent->size());
    new ResizeWatcher(parent);
}

// A change of geometry and the lock changes that follow from it; work asked to run after it waits for the
// outermost one to end.
struct AfterPassWork {
    QPointer<QObject> owner;
    std::function<void()> work;
};
int g_passDepth = 0;
QList<AfterPassWork>& afterPassQueue() {
    static QList<AfterPassWork> queue;
    return queue;
}

class Pass {
public:
    Pass() { ++g_passDepth; }
    ~Pass() {
        if (--g_passDepth > 0) return;
        // The work may move controls again, which opens passes of its own and may queue more.
        while (!afterPassQueue().isEmpty()) {
            const AfterPassWork next = afterPassQueue().takeFirst();
            if (next.owner) next.work();
        }
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
};

} // namespace

AnchorLayout::AnchorLayout(QWidget* content) : QObject(content), m_content(content) {
    // The content's own resizes are followed here rather than by a plain watcher, so laidOut() comes after
    // them.
    content->setProperty(kTracked, content->size());
    content->installEventFilter(this);
}

bool AnchorLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Resize) {
        {
            const Pass pass;
            apply(m_content);
        }
        emit laidOut();
    }
    return false;
}

void AnchorLayout::afterPass(QObject* owner, std::function<void()> work) {
    if (g_passDepth == 0) {
        work();
        return;
    }
    for (const AfterPassWork& queued : afterPassQueue())
        if (queued.owner == owner) return;
    afterPassQueue().append({owner, std::move(work)});
}

QPoint AnchorLayout::originOf(const QWidget* parent) const {
    QPoint origin;
    for (const QWidget* p = parent; p && p != m_content; p = p->parentWidget())
        origin += p->pos();
    return origin;
}

void AnchorLayout::addWidget(QWidget* w, const QString& name, QWidget* parent, const QRect& rectInContent,
                             Locks locks) {
    if (!parent) parent = m_content;
    w->setParent(parent);
    w->setObjectName(name);
    track(parent);
    setGeometry(w, rectInContent.translated(-originOf(parent)));
    setLocks(w, locks);
    track(w); // its own children keep their locks against it
    w->raise();
    w->setVisible(true);
}

QRect AnchorLayout::rect(const QWidget* w) const {
    return w->geometry().translated(originOf(w->parentWidget()));
}

void AnchorLayout::setRect(QWidget* w, const QRect& rectInContent) {
    setGeometry(w, rectInContent.translated(-originOf(w->parentWidget())));
}

void AnchorLayout::setLeft(QWidget* w, int left) {
    QRect r = rect(w);
    r.moveLeft(left);
    setRect(w, r);
}
void AnchorLayout::setTop(QWidget* w, int top) {
    QRect r = rect(w);
    r.moveTop(top);
    setRect(w, r);
}
void AnchorLayout::setWidth(QWidget* w, int width) {
    QRect r = rect(w);
    r.setWidth(std::max(0, width));
    setRect(w, r);
}
void AnchorLayout::setHeight(QWidget* w, int height) {
    QRect r = rect(w);
    r.setHeight(std::max(0, height));
    setRect(w, r);
}

void AnchorLayout::applyAll() {
    if (!m_content) return;
    apply(m_content);
}

void AnchorLayout::setLocks(QWidget* w, Locks locks) {
    w->setProperty(kLocks, static_cast<int>(locks.toInt()));
}

Locks AnchorLayout::locks(const QWidget* w) {
    const QVariant v = w->property(kLocks);
    return v.isValid() ? Locks::fromInt(v.toInt()) : Locks();
}

QRect AnchorLayout::wantedGeometry(const QWidget* w) {
    // A control squeezed to nothing keeps the size it was asked for, so that growing back ends where it
    // began.
    const QVariant v = w->property(kWanted);
    if (v.isValid()) {
        QRect wanted = v.toRect();
        QRect cut = wanted;
        cut.setWidth(std::max(0, cut.width()));
        cut.setHeight(std::max(0, cut.height()));
        if (cut == w->geometry()) return wanted;
    }
    return w->geometry();
}

void AnchorLayout::setGeometry(QWidget* w, const QRect& rectInParent) {
    const Pass pass;
    w->setProperty(kWanted, rectInParent);
    QRect r = rectInParent;
    r.setWidth(std::max(0, r.width()));
    r.setHeight(std::max(0, r.height()));
    w->setGeometry(r);
    // A hidden widget gets its resize event only when shown; its children must follow now.
    apply(w);
}

void AnchorLayout::apply(QWidget* parent) {
    const Pass pass;
    const QVariant tracked = parent->property(kTracked);
    if (!tracked.isValid()) return;
    const QSize before = tracked.toSize();
    const QSize now = parent->size();
    if (before == now) return;
    parent->setProperty(kTracked, now);
    const int dx = now.width() - before.width();
    const int dy = now.height() - before.height();
    for (QObject* o : parent->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow()) continue;
        const QVariant lv = child->property(kLocks);
        if (!lv.isValid()) continue;
        const Locks l = Locks::fromInt(lv.toInt());
        const QRect was = wantedGeometry(child);
        QRect r = was;
        // Locked to the right only: moves; to both sides: stretches; to neither: stays where it is.
        if (l.testFlag(Lock::Right)) {
            if (l.testFlag(Lock::Left))
                r.setWidth(r.width() + dx);
            else
                r.translate(dx, 0);
        }
        if (l.testFlag(Lock::Bottom)) {
            if (l.testFlag(Lock::Top))
                r.setHeight(r.height() + dy);
            else
                r.translate(0, dy);
        }
        if (r != was) setGeometry(child, r);
    }
}
