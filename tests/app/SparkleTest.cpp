/*
 * Checks the update-check glue against the framework it calls through. SetUp routes every function
 * the framework resolver returns through a recorder and captures system log lines, so each test
 * can assert which calls went out, with what argument, and what was logged or shown as an alert.
 * Settings are cleared before and after every case. The resolver and log sink are set back to null
 * in TearDown, which also undoes tests that swap the resolver themselves.
 */
#include "app/Sparkle.h"
#include "platform/mac/UpdateFramework.h"
#include "support/Doubles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// One recorded framework call: the name it was resolved under and the single argument it received.
struct Call {
    QString name;
    QVariant argument;
};

// Clean update settings for every case, and every call that reaches the framework recorded on its way.
class SparkleTest : public ::testing::Test {
protected:
    void SetUp() override {
        sparkleSettings()->clear();
        // Wraps the default lookup rather than replacing it, so the real function still runs after
        // the call is recorded.
        updateframework::setResolver([this](const QString& library, const QString& name) {
            updateframework::Function real = updateframework::defaultResolve(library, name);
            // A name the default lookup cannot find stays an empty function, so the code under
            // test still sees that entry as missing.
            if (!real) return real;
            return updateframework::Function([this, name, real](const QVariant& arg) {
                calls.push_back({name, arg});
                return real(arg);
            });
        });
        // Collects every line the code under test writes to the system log; the tests compare
        // these against exact strings.
        services::setSystemLogSink([this](const QString& line) { log << line; });
    }
    void TearDown() override {
        updateframework::setResolver(nullptr);
        services::setSystemLogSink(nullptr);
        sparkleSettings()->clear();
    }
    QVariant stored(const char* key) { return sparkleSettings()->value(QLatin1String(key)); }
    void store(const char* key, const QVariant& value) {
        auto s = sparkleSettings();
        s->setValue(QLatin1String(key), value);
        // Syncs at once so that a settings object opened afterwards by the code under test reads
        // the value.
        s->sync();
    }
    // Counts only interval checks whose argument is zero, the form the preference setters send; a
    // check with any other interval is not counted.
    int intervalCalls() const {
        return int(std::count_if(calls.begin(), calls.end(), [](const Call& c) {
            return c.name == updateframework::kCheckWithInterval && c.argument.toDouble() == 0.0;
        }));
    }

    // Holds the alert double whose messages the tests read to tell silent paths from ones that
    // show something.
    ServiceDoubles doubles;
    std::vector<Call> calls;
    QStringList log;
};

} // namespace

TEST_F(SparkleTest, SettingsLiveInTheApplicationsOwnStoreUnderTheTestHome) {
    const QString file = sparkleSettings()->fileName();
    EXPECT_TRUE(file.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)))
        << qPrintable(file);
    EXPECT_TRUE(file.contains("Quillmarch"));
}

TEST_F(SparkleTest, SetPrefsStoresTheFlagAndTheIntervalOnlyWhileCheckingIsOn) {
    const struct {
        bool on;
        QVariant before; // interval stored before
    } cases[] = {{true, {}}, {true, 60}, {false, {}}, {false, 259200}};
    for (const auto& c : cases) {
        // SetUp runs once for the whole loop, so each case empties the settings and the call
        // record itself.
        sparkleSettings()->clear();
        calls.clear();
        // A stored interval must not survive: turning checking on overwrites it with 259200, and
        // turning it off removes it.
        if (c.before.isValid()) store(kScheduledCheckIntervalKey, c.before);
        setSparkleprefs(c.on);
        auto fresh = sparkleSettings();
        EXPECT_EQ(fresh->value(kCheckAtStartupKey).toBool(), c.on);
        EXPECT_TRUE(fresh->contains(kCheckAtStartupKey));
        if (c.on)
            EXPECT_EQ(fresh->value(kScheduledCheckIntervalKey).toInt(), 259200);
        else
            EXPECT_FALSE(fresh->contains(kScheduledCheckIntervalKey));
        // Setting the preference makes exactly one framework call, and it is the zero-interval
        // check.
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(intervalCalls(), 1);
        EXPECT_EQ(getSparkleprefs(), c.on);
    }
}

TEST_F(SparkleTest, GetPrefsReadsAMissingFlagAsOff) {
    EXPECT_FALSE(getSparkleprefs());
    store(kCheckAtStartupKey, true);
    EXPECT_TRUE(getSparkleprefs());
}

TEST_F(SparkleTest, FirstRunStoresTheIntervalOnlyWhenCheckingIsOnAndNoValidIntervalIsStored) {
    const struct {
        // The string "abc" is stored but is no usable interval, so with checking on it is replaced
        // as if nothing were stored.
        QVariant check, interval; // invalid: not stored
        bool writes;
    } cases[] = {
        {{}, {}, false},  {false, {}, false},  {true, {}, true},
        {true, 5, false}, {true, "abc", true}, {false, "abc", false},
    };
    for (const auto& c : cases) {
        sparkleSettings()->clear();
        calls.clear();
        if (c.check.isValid()) store(kCheckAtStartupKey, c.check);
        if (c.interval.isValid()) store(kScheduledCheckIntervalKey, c.interval);
        firstsetsparkle();
        auto fresh = sparkleSettings();
        EXPECT_EQ(intervalCalls(), c.writes ? 1 : 0)
            << c.check.toString().toStdString() << "/" << c.interval.toString().toStdString();
        // Where nothing is written, each key is present exactly when the case stored it
        // beforehand.
        if (c.writes) {
            EXPECT_EQ(fresh->value(kScheduledCheckIntervalKey).toInt(), 259200);
        } else {
            EXPECT_EQ(fresh->contains(kScheduledCheckIntervalKey), c.interval.isValid());
            EXPECT_EQ(fresh->contains(kCheckAtStartupKey), c.check.isValid());
        }
    }
}

TEST_F(SparkleTest, CheckForUpdatesSendsTheCommandThenChecksAndSaysThisBuildDoesNotUpdateItself) {
    // A code that is not four characters long gives zero.
    EXPECT_EQ(SparkleCheckForUpdatesMenuItem::OSTypeToUInt32("sCUP"), 0x73435550u);
    EXPECT_EQ(SparkleCheckForUpdatesMenuItem::OSTypeToUInt32("abc"), 0u);

    // The menu item's own action, then the window's handler of the same item.
    EXPECT_FALSE(SparkleCheckForUpdatesMenuItem::Event_Action());
    // The flag is passed on unchanged as the argument of the framework's update check, the second
    // recorded call.
    Sparkle::CheckForUpdates(true);

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, updateframework::kProcessHICommand);
    const QByteArray record = calls[0].argument.toByteArray();
    EXPECT_EQ(record.size(), 14);
    EXPECT_EQ(updateframework::hiCommandId(record), 0x73435550u);
    EXPECT_EQ(record.count('\0'), 10); // attributes, menu and item index stay zero
    EXPECT_EQ(calls[1].name, updateframework::kCheckForUpdates);
    EXPECT_EQ(calls[1].argument, QVariant(true));
    EXPECT_EQ(doubles.alerts->messages, QStringList{updateframework::kNoUpdateCheckMessage});
}

TEST_F(SparkleTest, AMissingFrameworkIsLoggedAndNeverStopsTheProgram) {
    // Every lookup returns an empty function, as when the framework is absent altogether.
    updateframework::setResolver([](const QString&, const QString&) { return updateframework::Function(); });
    Sparkle::Initialize();
    Sparkle::CheckForUpdates(true);
    setSparkleprefs(true);
    EXPECT_FALSE(SparkleCheckForUpdatesMenuItem::Event_Action());
    // One log line for each attempted call, in the order of the calls, each with the error number
    // -1.
    EXPECT_EQ(log, (QStringList{"SUSparkleInitializeForCarbon failed with error #-1",
                                "SUSparkleCheckForUpdates failed with error #-1",
                                "SUSparkleCheckWithInterval failed with error #-1",
                                "ProcessHICommand failed with error #-1"}));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_TRUE(getSparkleprefs()); // the settings are still stored
}

// Initialize and a zero-interval check make one framework call each, and neither shows an alert
// nor writes to the log.
TEST_F(SparkleTest, StartingAndSchedulingAreSilent) {
    Sparkle::Initialize();
    Sparkle::CheckWithInterval(0.0);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_TRUE(log.isEmpty());
}
