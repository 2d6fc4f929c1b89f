/*
 * Supplies the Qt-backed keyboard, screen, URL, sound, print-dialog and colour-picker services and
 * registers them with the services registry. Most methods pass straight through to a Qt call. The
 * screen geometry falls back to a 1280×800 rectangle at the origin when there is no primary
 * screen. Each sound effect is created on its first play, parented to the application object, and
 * cached by its path.
 */
#include "platform/ui/DesktopServicesQt.h"

#include "platform/print/PrintDialogs.h"
#include "platform/system/ModalLoop.h"
#include "platform/system/Services.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSoundEffect>
#include <QStyleHints>

void installDesktopServices() {
    services::setKeyboard(std::make_shared<QtKeyboardState>());
    services::setScreen(std::make_shared<QtScreenInfo>());
    services::setUrlOpener(std::make_shared<QtUrlOpener>());
    services::setSounds(std::make_shared<QtSoundOutput>());
    services::setPrintDialogs(std::make_shared<QtPrintDialogs>());
    services::setColorPicker(std::make_shared<QtColorPicker>());
}

bool QtColorPicker::pickColor(quint32& rgb, const QString& prompt) {
    // The mask keeps only red, green and blue; for example, 0xFF336699 opens the dialog on
    // 0x336699.
    QColorDialog dialog(QColor::fromRgb(rgb & 0xFFFFFF), QApplication::activeWindow());
    dialog.setWindowTitle(prompt);
    // The loop is handed a callback that rejects the dialog, and exec() reports a rejection as a
    // cancel.
    const ModalLoop loop([&dialog] { dialog.reject(); });
    if (dialog.exec() != QDialog::Accepted) return false; // cancelled
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    // On every false return above, rgb is left unchanged.
    rgb = chosen.rgb() & 0xFFFFFF;
    return true;
}

Qt::KeyboardModifiers QtKeyboardState::modifiers() const {
    // The keys held now, not those of the event being handled.
    return QGuiApplication::queryKeyboardModifiers();
}

int QtScreenInfo::screenCount() const {
    return static_cast<int>(QGuiApplication::screens().size());
}

QRect QtScreenInfo::fullGeometry() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1280, 800);
}

QRect QtScreenInfo::availableGeometry() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1280, 800);
}

int QtScreenInfo::doubleClickIntervalMs() const {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

bool QtUrlOpener::open(const QUrl& url) {
    return QDesktopServices::openUrl(url); // the caller tells the user, and logs the failure
}

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput() {
    for (const QPointer<QSoundEffect>& effect : std::as_const(m_effects))
        delete effect.data(); // null once the application object has taken them down
}

void QtSoundOutput::play(const QString& resourcePath) {
    // operator[] inserts a null pointer for a new path. That pointer is also null once the
    // application object has deleted the effect, so either case creates the effect anew.
    QPointer<QSoundEffect>& effect = m_effects[resourcePath];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        // A path starting with ':' is a Qt resource, so ":/a.wav" becomes "qrc:/a.wav".
        const QString path =
            resourcePath.startsWith(QLatin1Char(':')) ? QStringLiteral("qrc") + resourcePath : resourcePath;
        effect->setSource(path.startsWith(QLatin1String("qrc:")) ? QUrl(path) : QUrl::fromLocalFile(path));
    }
    // Stopping first makes a sound that is still playing start again from its beginning.
    effect->stop();
    effect->play();
}
