// The --timings clock starts with the process, before main(), as the kernel recorded its start.
#include "platform/system/Timings.h"

#include <QRegularExpression>
#include <QStringList>
#include <ctime>
#include <gtest/gtest.h>

namespace {

qint64 bootNow() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The end ("ended at N ms") of a phase line.
double endOf(const QString& line) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(^.+ [0-9.]+ ms \(ended at ([0-9.]+) ms\)$)")).match(line);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

TEST(Timings, TheClockStartsWhenTheProcessStarted) {
    const qint64 before = bootNow();
    const qint64 start = timings::processStartNs();
    ASSERT_GT(start, 0);
    EXPECT_LE(start, before);
    EXPECT_LT(before - start, qint64(600) * 1000000000) << "no test program runs longer than its time-out";

    timings::enable();
    const qint64 after = bootNow();
    timings::begin(QStringLiteral("Qt"));
    timings::begin(QStringLiteral("next"));
    const QStringList lines = timings::lines();
    timings::disable();

    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("before main "))) << lines[0].toStdString();
    const double beforeMain = endOf(lines[0]);
    // The process start is known to a clock tick: the time before the reading is counted in full.
    EXPECT_GE(beforeMain, static_cast<double>(before - start) / 1e6 - 0.1);
    EXPECT_LE(beforeMain, static_cast<double>(after - start) / 1e6 + 0.1);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Qt "))) << lines[1].toStdString();
    EXPECT_GE(endOf(lines[1]), beforeMain) << "the next phase is counted from the same start";
    EXPECT_TRUE(timings::lines().isEmpty());
}
