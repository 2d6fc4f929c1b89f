// Timers, sounds, ticks, keyboard and opener seams.
#include "platform/system/DesktopServices.h"
#include "platform/ui/DesktopServicesQt.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/Timer.h"
#include "support/UiDoubles.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QTest>
#include <gtest/gtest.h>

TEST(Timer, SingleFiresOnceOnALaterTurnAndTurnsOff) {
    Timer timer(nullptr, 0);
    int fired = 0;
    timer.onAction = [&] { ++fired; };
    timer.setMode(Timer::Mode::Single);
    EXPECT_EQ(fired, 0); // never within the call that started it
    ASSERT_TRUE(waitUntil([&] { return fired == 1; }));
    EXPECT_EQ(timer.mode(), Timer::Mode::Off);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
}

TEST(Timer, RepeatingKeepsFiringUntilSwitchedOff) {
    Timer timer(nullptr, 0, Timer::Mode::Off);
    int fired = 0;
    timer.onAction = [&] {
        if (++fired == 3) timer.setMode(Timer::Mode::Off);
    };
    timer.setMode(Timer::Mode::Multiple);
    ASSERT_TRUE(waitUntil([&] { return fired == 3; }));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(fired, 3);
}

TEST(DesktopServices, DoublesStandInForTheDesktop) {
    DesktopDoubles doubles;
    const SoundPlayer rattle(QStringLiteral(":/sounds/rattle.wav"));
    rattle.play();
    SoundPlayer().play(); // a player without a sound plays nothing
    EXPECT_EQ(doubles.sounds->played, QStringList{QStringLiteral(":/sounds/rattle.wav")});

    doubles.ticks->now = 1234;
    EXPECT_EQ(Ticks(), 1234);
    for (const auto& [ms, ticks] : {std::pair{500, 30}, {400, 24}, {1, 1}, {0, 0}}) {
        doubles.screen->doubleClickMs = ms;
        EXPECT_EQ(doubleClickTicks(), ticks) << ms;
    }

    doubles.keyboard->held = Qt::AltModifier;
    EXPECT_TRUE(keyboard::optionKey());
    EXPECT_FALSE(keyboard::commandKey());
    doubles.keyboard->held = Qt::ControlModifier | Qt::ShiftModifier;
    EXPECT_TRUE(keyboard::commandKey() && keyboard::shiftKey());

    EXPECT_EQ(doubles.screen->availableGeometry().size(), QSize(1440, 875));
}

TEST(DesktopServices, RealTicksCountUpFromStart) {
    const qint64 a = Ticks();
    EXPECT_GE(a, 0);
    EXPECT_GE(Ticks(), a);
}

// The real sound output keeps its effects with the application object, which goes before the service does at
// the end of the program: the service must not delete them a second time.
TEST(SoundOutput, EffectsBelongToTheApplicationObject) {
    auto output = std::make_unique<QtSoundOutput>();
    output->play(QStringLiteral(":/quillmarch/sounds/tick1.wav"));
    output->play(QStringLiteral(":/quillmarch/sounds/tick1.wav"));
    const auto effects = QCoreApplication::instance()->findChildren<QSoundEffect*>();
    ASSERT_EQ(effects.size(), 1) << "one effect per sound, reused";
    // Qt reads the sound on a thread of its own; a read still under way when the test program ends is never
    // freed, which the leak checker would lay at this test's door.
    EXPECT_TRUE(QTest::qWaitFor([&] { return effects.first()->status() != QSoundEffect::Loading; }, 10000));
    delete effects.first(); // as the application object's end does
    output.reset();         // must not touch the deleted effect
    SUCCEED();
}
