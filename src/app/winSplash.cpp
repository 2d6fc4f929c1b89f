#include "app/winSplash.h"

#include "platform/system/ModalLoop.h"
#include "resources/Resources.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

winSplash* winSplash::instance() {
    // Kept until the process ends, hidden between showings.
    static QPointer<winSplash> window;
    if (!window) window = new winSplash;
    return window;
}

winSplash::winSplash() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("winSplash"));
    setWindowTitle(QStringLiteral("About Quillmarch"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    // The canvas draws nothing of its own: the window's backdrop shows through it.
    m_canvas = new QWidget(this);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setGeometry(0, 0, kWidth, kHeight);
    m_canvas->setFocusPolicy(Qt::NoFocus);
    m_canvas->installEventFilter(this);

    m_status = new QLabel(m_canvas);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setGeometry(66, 103, 398, 40);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(false);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(13);
    m_status->setFont(font);
    m_status->setStyleSheet(QStringLiteral("color: #555569;"));
    // Clicks on the status line reach the canvas, like the rest of the picture.
    m_status->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void winSplash::showModal(QWidget* parent) {
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->geometry().center() - QPoint(kWidth / 2, kHeight / 2));
    const ModalLoop loop([this] { hide(); }); // the end of the session closes it as a click does
    exec();
}

void winSplash::focusCanvas() {
    m_canvas->setFocus(Qt::OtherFocusReason);
}

bool winSplash::Canvas1_MouseDown(int, int) {
    hide();
    return false;
}

bool winSplash::Event_MouseDown(int, int) {
    hide();
    return false;
}

bool winSplash::Event_KeyDown(int key) {
    if (key == Qt::Key_Escape) hide(); // as a click does: the keyboard alone can close the window
    return false;
}

void winSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap backdrop = builtin::QMsplash_v1_2_4();
    if (!backdrop.isNull()) painter.drawPixmap(0, 0, backdrop);
}

void winSplash::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Event_MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void winSplash::keyPressEvent(QKeyEvent* event) {
    // Swallowed, so that Return does not press a default button; Escape hides the window as a click does.
    Event_KeyDown(event->key());
    event->accept();
}

bool winSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_canvas && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        Canvas1_MouseDown(at.x(), at.y());
        return true; // the click does nothing else
    }
    return QDialog::eventFilter(watched, event);
}
