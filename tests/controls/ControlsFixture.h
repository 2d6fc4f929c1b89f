/*
 * Gives the Carbon control tests a shared base. Each case gets a fresh QMainWindow, sized 400 by
 * 300, whose central widget is named "content"; it is shown only when a case calls showWindow. A
 * log vector collects each system log line together with its level. TearDown destroys the window
 * first, then resets the popup chooser, the injected statuses, the hidden functions, the current
 * port and the log sink, so no seam set by one case reaches the next.
 */
#pragma once
// A plain framework window (a main window with its content area) shown offscreen, the system log captured
// with its levels, and the platform stand-in's test seams put back after each case.
#include "platform/mac/CarbonCalls.h"
#include "platform/mac/CarbonLookup.h"
#include "platform/mac/CarbonViews.h"
#include "platform/system/Services.h"
#include "platform/ui/Menus.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

struct LogLine {
    QString text;
    services::LogLevel level;
    // Equality covers text and level together, so a whole log can be compared with one EXPECT_EQ.
    bool operator==(const LogLine&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const LogLine& l) {
    // Lets gtest print a mismatched LogLine; every level other than Error prints as "[notice]".
    return os << l.text.toStdString() << (l.level == services::LogLevel::Error ? " [error]" : " [notice]");
}
inline LogLine errorLine(const QString& text) {
    return {text, services::LogLevel::Error};
}

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this. TearDown resets it to empty, so no log line can reach a
        // destroyed fixture.
        services::setSystemLogSinkWithLevel([this](const QString& line, services::LogLevel level) {
            log.push_back({line, level});
        });
        window = std::make_unique<QMainWindow>();
        // Owned by the window once setCentralWidget runs, so it is held as a raw pointer; it
        // dangles after window.reset().
        content = new QWidget;
        content->setObjectName(QStringLiteral("content"));
        window->setCentralWidget(content);
        window->resize(400, 300);
    }
    void TearDown() override {
        window.reset();
        setPopupChooser({});
        carbon::testing::clearInjections();
        carbon::testing::showAllFunctions();
        carbon::testing::setCurrentPort(nullptr);
        services::setSystemLogSinkWithLevel({});
    }
    void showWindow() {
        window->show();
        // A failed ASSERT here returns only from this helper; the calling test goes on running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The window is activated and made the application's active window so that keyboard focus
        // and key clicks reach its widgets.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    std::unique_ptr<QMainWindow> window;
    QWidget* content = nullptr;
    std::vector<LogLine> log;
};
