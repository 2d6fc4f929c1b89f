#pragma once
// Seams for what the desktop gives the program: ticks, the keyboard's modifier keys, the main screen, opening
// files and web pages, sounds and the colour picker. The defaults here need only Qt Core; the widgets layer
// installs the real ones at start-up (installDesktopServices in platform/ui), and tests install doubles.
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <memory>

// Time since start in ticks of 1/60 s, the unit of the double-click interval and of short waits.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual qint64 ticks() const = 0;
};

// The modifier keys held down at the moment of asking (not at the time of the last event).
class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    virtual Qt::KeyboardModifiers modifiers() const = 0;
};

// The main screen and the pointer settings of the desktop.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual int screenCount() const = 0;
    virtual QRect fullGeometry() const = 0;
    virtual QRect availableGeometry() const = 0; // without panels and docks
    virtual int doubleClickIntervalMs() const = 0;
};

// Opens a file in the application the desktop assigns to it, or a web page in the browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};

// Plays a short sound given by its resource path (":/sounds/tick.wav"), once, without waiting.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void play(const QString& resourcePath) = 0;
};

// The system colour picker, modal, with a prompt. `rgb` (0xRRGGBB) is the colour it starts from; true when
// the user confirmed, and `rgb` then holds the choice. A cancel leaves `rgb` as it was.
class ColorPicker {
public:
    virtual ~ColorPicker() = default;
    virtual bool pickColor(quint32& rgb, const QString& prompt) = 0;
};

namespace services {

TickSource& tickSource();
void setTickSource(std::shared_ptr<TickSource> source); // nullptr restores the default
KeyboardState& keyboard();
void setKeyboard(std::shared_ptr<KeyboardState> state);
ScreenInfo& screen();
void setScreen(std::shared_ptr<ScreenInfo> screen);
UrlOpener& urlOpener();
void setUrlOpener(std::shared_ptr<UrlOpener> opener);
SoundOutput& sounds();
void setSounds(std::shared_ptr<SoundOutput> output);
ColorPicker& colorPicker();
void setColorPicker(std::shared_ptr<ColorPicker> picker);

} // namespace services

// Ticks since the program started (1/60 s).
inline qint64 Ticks() {
    return services::tickSource().ticks();
}
// Lets the event loop run, one turn at a time, until at least `ticks` ticks have passed since `noted` (a
// reading of Ticks()); it runs at least one turn.
void waitTicksSince(qint64 noted, qint64 ticks);
// The system's double-click interval converted to ticks, rounded up so that a slow setting is not cut short.
int doubleClickTicks();

// The keys of the original keyboard: Command is Control here, Option is Alt.
namespace keyboard {
inline bool commandKey() {
    return services::keyboard().modifiers().testFlag(Qt::ControlModifier);
}
inline bool optionKey() {
    return services::keyboard().modifiers().testFlag(Qt::AltModifier);
}
inline bool shiftKey() {
    return services::keyboard().modifiers().testFlag(Qt::ShiftModifier);
}
} // namespace keyboard
