#pragma once
// Test doubles for the service seams, installed for the life of one test.
#include "QtPrinters.h"
#include "platform/system/Services.h"

#include <QDateTime>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class AlertRecorder : public AlertPresenter {
public:
    QStringList messages;
    std::deque<int> answers; // scripted answers of ask(); the default button when empty
    // Runs while the alert is "on screen", as events handled by a real dialog's loop would.
    std::function<void(const QString& message)> whileShown;
    void alert(const QString& message) override {
        messages << message;
        if (whileShown) whileShown(message);
    }
    int ask(const QString& message, const QString&, const QStringList&, int defaultButton) override {
        messages << message;
        if (whileShown) whileShown(message);
        if (answers.empty()) return defaultButton;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FixedClock : public Clock {
public:
    QDateTime when = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
    QDateTime now() const override { return when; }
};

class ScriptedRandom : public RandomSource {
public:
    std::deque<int> values; // taken in turn, clamped into range; `low` when empty
    int inRange(int low, int high) override {
        if (values.empty()) return low;
        const int v = values.front();
        values.pop_front();
        return std::clamp(v, low, high);
    }
};

// Installs the doubles and takes them away again at the end of the scope.
struct ServiceDoubles {
    std::shared_ptr<AlertRecorder> alerts = std::make_shared<AlertRecorder>();
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    ServiceDoubles() {
        services::setAlerts(alerts);
        services::setClock(clock);
        services::setRandom(random);
    }
    ~ServiceDoubles() {
        services::setAlerts(nullptr);
        services::setClock(nullptr);
        services::setRandom(nullptr);
    }
};
