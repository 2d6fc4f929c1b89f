#pragma once
// The real desktop behind the seams of platform/system/DesktopServices.h, installed once at start-up.
#include "platform/system/DesktopServices.h"

#include <QHash>
#include <QPointer>
#include <memory>

class QSoundEffect;

void installDesktopServices();

class QtKeyboardState : public KeyboardState {
public:
    Qt::KeyboardModifiers modifiers() const override;
};

class QtScreenInfo : public ScreenInfo {
public:
    int screenCount() const override;
    QRect fullGeometry() const override;
    QRect availableGeometry() const override;
    int doubleClickIntervalMs() const override;
};

class QtUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};

// QColorDialog, modal to the active window.
class QtColorPicker : public ColorPicker {
public:
    bool pickColor(quint32& rgb, const QString& prompt) override;
};

// Keeps one loaded effect per sound, so the first play of a sound is not late and later ones do not reload
// it.
class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;
    void play(const QString& resourcePath) override;

private:
    // The effects belong to the application object: the service itself outlives it, and a sound object must
    // not.
    QHash<QString, QPointer<QSoundEffect>> m_effects;
};
