#pragma once
// A timer as the windows use it: off, single (fires once, then turns itself off) or repeating, with a period
// in milliseconds. Setting the mode restarts the period. The action runs on a later turn of the event loop.
#include <QObject>
#include <QTimer>
#include <functional>

class Timer : public QObject {
    Q_OBJECT
public:
    enum class Mode { Off, Single, Multiple };

    explicit Timer(QObject* parent = nullptr, int periodMs = 1000, Mode mode = Mode::Off);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    int period() const { return m_period; }
    void setPeriod(int ms);
    void reset(); // starts the period again without changing the mode

    std::function<void()> onAction;

private:
    void fire();
    QTimer m_timer;
    Mode m_mode;
    int m_period;
};
