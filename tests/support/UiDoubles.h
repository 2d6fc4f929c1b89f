#pragma once
// Test doubles for the desktop seams (ticks, keyboard, screen, opener, sounds) and a drag runner that
// delivers a drag straight to a drop target, since the system drag does not run offscreen.
#include "platform/system/DesktopServices.h"
#include "platform/ui/Canvas.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Lets the event loop run until `done` holds, which it does at once on a quiet machine; the bound only ends a
// case that never gets there. Returns whether it holds.
inline bool waitUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 30000);
}

class FixedTicks : public TickSource {
public:
    qint64 now = 0;
    qint64 ticks() const override { return now; }
};

class ScriptedKeyboard : public KeyboardState {
public:
    Qt::KeyboardModifiers held = Qt::NoModifier;
    Qt::KeyboardModifiers modifiers() const override { return held; }
};

class FakeScreen : public ScreenInfo {
public:
    QRect full{0, 0, 1440, 900};
    QRect available{0, 25, 1440, 875};
    int doubleClickMs = 500;
    int screenCount() const override { return 1; }
    QRect fullGeometry() const override { return full; }
    QRect availableGeometry() const override { return available; }
    int doubleClickIntervalMs() const override { return doubleClickMs; }
};

class UrlRecorder : public UrlOpener {
public:
    QList<QUrl> opened;
    bool answer = true;
    bool open(const QUrl& url) override {
        opened << url;
        return answer;
    }
};

class SoundRecorder : public SoundOutput {
public:
    QStringList played;
    std::function<void(const QString&)> onPlay; // runs as the sound starts, to see what stands at that moment
    void play(const QString& resourcePath) override {
        played << resourcePath;
        if (onPlay) onPlay(resourcePath);
    }
};

// Installs all desktop doubles for one scope.
struct DesktopDoubles {
    std::shared_ptr<FixedTicks> ticks = std::make_shared<FixedTicks>();
    std::shared_ptr<ScriptedKeyboard> keyboard = std::make_shared<ScriptedKeyboard>();
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    std::shared_ptr<UrlRecorder> urls = std::make_shared<UrlRecorder>();
    std::shared_ptr<SoundRecorder> sounds = std::make_shared<SoundRecorder>();
    DesktopDoubles() {
        services::setTickSource(ticks);
        services::setKeyboard(keyboard);
        services::setScreen(screen);
        services::setUrlOpener(urls);
        services::setSounds(sounds);
    }
    ~DesktopDoubles() {
        services::setTickSource(nullptr);
        services::setKeyboard(nullptr);
        services::setScreen(nullptr);
        services::setUrlOpener(nullptr);
        services::setSounds(nullptr);
    }
};

// Runs each drag as enter, one move and a drop on `target` at `at` (or no drop when the target refuses).
struct DragDelivery {
    QPointer<QWidget> target;
    QPoint at;
    int drags = 0;
    QString lastPayload;
    Qt::DropAction deliver(QDrag& drag) {
        ++drags;
        lastPayload = Canvas::payloadOf(drag.mimeData());
        if (!target) return Qt::IgnoreAction;
        const QPointF pos(at);
        QDragEnterEvent enter(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return Qt::IgnoreAction;
        QDragMoveEvent move(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(target, &leave);
            return Qt::IgnoreAction;
        }
        QDropEvent drop(pos, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    DragDelivery() {
        Canvas::setDragRunner([this](QDrag& drag, QWidget*) { return deliver(drag); });
    }
    ~DragDelivery() { Canvas::setDragRunner({}); }
};

// The colour picker: records each call (the colour it started from and the prompt) and answers from a script,
// a colour for a confirmed pick, nothing for a cancel; cancelled when the script is empty.
class ScriptedColorPicker : public ColorPicker {
public:
    struct Call {
        quint32 startRgb;
        QString prompt;
    };
    QList<Call> calls;
    std::deque<std::optional<quint32>> answers;
    bool pickColor(quint32& rgb, const QString& prompt) override {
        calls << Call{rgb, prompt};
        if (answers.empty()) return false;
        const std::optional<quint32> a = answers.front();
        answers.pop_front();
        if (!a) return false;
        rgb = *a;
        return true;
    }
};

struct ColorPickerDouble {
    std::shared_ptr<ScriptedColorPicker> picker = std::make_shared<ScriptedColorPicker>();
    ColorPickerDouble() { services::setColorPicker(picker); }
    ~ColorPickerDouble() { services::setColorPicker(nullptr); }
};
