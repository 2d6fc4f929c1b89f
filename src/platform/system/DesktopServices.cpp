/*
 * Holds one replaceable instance of each desktop service, with defaults that need only Qt Core.
 * Ticks come from an elapsed timer; no modifier is ever down; the screen is a fixed 1280 by 800
 * with a 400 ms double click; the opener and the colour picker log and refuse, and sounds stay
 * silent. Each instance lives in a function-local static made on first use, and set...() swaps it,
 * an empty pointer restoring the default. The getters return references, so a caller must not keep
 * one across a set...() call, which can free the instance it refers to.
 */
#include "platform/system/DesktopServices.h"

#include "platform/system/Services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

class ElapsedTicks : public TickSource {
public:
    ElapsedTicks() { m_started.start(); }
    // Milliseconds become ticks of 1/60 s, rounded down: 1000 ms gives 60 and 16 ms gives 0.
    qint64 ticks() const override { return m_started.elapsed() * 60 / 1000; }

private:
    QElapsedTimer m_started;
};

// Without the widgets layer nothing can be asked of the desktop: no key is down, a common screen, no opener.
class NoKeyboard : public KeyboardState {
public:
    Qt::KeyboardModifiers modifiers() const override { return Qt::NoModifier; }
};

class FixedScreen : public ScreenInfo {
public:
    int screenCount() const override { return 1; }
    QRect fullGeometry() const override { return {0, 0, 1280, 800}; }
    QRect availableGeometry() const override { return {0, 0, 1280, 800}; }
    int doubleClickIntervalMs() const override { return 400; }
};

class LoggingOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        services::systemLog(QStringLiteral("cannot open %1: no desktop").arg(url.toString()));
        return false;
    }
};

class SilentSounds : public SoundOutput {
public:
    void play(const QString&) override {}
};

// Without the widgets no picker can be shown: every pick counts as cancelled.
class NoColorPicker : public ColorPicker {
public:
    bool pickColor(quint32&, const QString&) override {
        services::systemLog(QStringLiteral("colour picker: no dialogs installed"));
        return false;
    }
};

// One static per pair of interface and default type, made the first time its getter or its setter
// runs.
template <class Interface, class Default> std::shared_ptr<Interface>& slot() {
    static std::shared_ptr<Interface> s = std::make_shared<Default>();
    return s;
}

template <class Interface, class Default> void install(std::shared_ptr<Interface> value) {
    slot<Interface, Default>() = value ? std::move(value) : std::make_shared<Default>();
}

} // namespace

namespace services {

TickSource& tickSource() {
    return *slot<TickSource, ElapsedTicks>();
}
void setTickSource(std::shared_ptr<TickSource> source) {
    install<TickSource, ElapsedTicks>(std::move(source));
}
KeyboardState& keyboard() {
    return *slot<KeyboardState, NoKeyboard>();
}
void setKeyboard(std::shared_ptr<KeyboardState> state) {
    install<KeyboardState, NoKeyboard>(std::move(state));
}
ScreenInfo& screen() {
    return *slot<ScreenInfo, FixedScreen>();
}
void setScreen(std::shared_ptr<ScreenInfo> screen) {
    install<ScreenInfo, FixedScreen>(std::move(screen));
}
UrlOpener& urlOpener() {
    return *slot<UrlOpener, LoggingOpener>();
}
void setUrlOpener(std::shared_ptr<UrlOpener> opener) {
    install<UrlOpener, LoggingOpener>(std::move(opener));
}
SoundOutput& sounds() {
    return *slot<SoundOutput, SilentSounds>();
}
void setSounds(std::shared_ptr<SoundOutput> output) {
    install<SoundOutput, SilentSounds>(std::move(output));
}
ColorPicker& colorPicker() {
    return *slot<ColorPicker, NoColorPicker>();
}
void setColorPicker(std::shared_ptr<ColorPicker> picker) {
    install<ColorPicker, NoColorPicker>(std::move(picker));
}

} // namespace services

void waitTicksSince(qint64 noted, qint64 ticks) {
    // Each turn runs events for up to 10 ms and then sleeps 5 ms while time remains; a wait of 0
    // ticks still processes events once.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (Ticks() - noted < ticks) QThread::msleep(5);
    } while (Ticks() - noted < ticks);
}

int doubleClickTicks() {
    const int ms = services::screen().doubleClickIntervalMs();
    // Rounds up: the default 400 ms gives (24000 + 999) / 1000 = 24 ticks, and 410 ms gives 25
    // rather than 24.6 cut down to 24; a zero or negative setting gives 0.
    return ms <= 0 ? 0 : (ms * 60 + 999) / 1000;
}
