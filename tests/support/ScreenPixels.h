#pragma once
// A line across a picture taken at the screen's scale, read as runs of equal pixels: whether what is drawn
// one pixel of the window wide (a list's rules) lands on whole pixels of the screen at a fractional scale.
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>
#include <vector>

struct PixelRun {
    QRgb colour; // without alpha
    int length;
};

// `count` pixels from `from`, one `step` apart.
inline std::vector<PixelRun> runsAlong(const QImage& img, QPoint from, QPoint step, int count) {
    std::vector<PixelRun> runs;
    for (int k = 0; k < count; ++k) {
        const QRgb c = img.pixel(from + step * k) & 0xFFFFFF;
        if (runs.empty() || runs.back().colour != c)
            runs.push_back({c, 1});
        else
            ++runs.back().length;
    }
    return runs;
}

// The thickness of each rule met along a line that crosses only the cells' fills and the rules between them;
// a pixel of any other colour (a gap that no cell painted, a blend of two) is a failure.
inline std::vector<int> rulesAmong(const std::vector<PixelRun>& runs, const QSet<QRgb>& fills, QRgb rule,
                                   const char* what) {
    std::vector<int> rules;
    for (const PixelRun& run : runs) {
        if (fills.contains(run.colour)) continue;
        EXPECT_EQ(run.colour, rule) << what << ": " << run.length << " pixels of neither a cell nor a rule";
        if (run.colour == rule) rules.push_back(run.length);
    }
    return rules;
}

// `count` rules, each as thick as the first and no thicker than one pixel of the window at the scale `dpr`.
inline void expectEvenRules(const std::vector<int>& rules, size_t count, double dpr, const char* what) {
    EXPECT_EQ(rules.size(), count) << what;
    if (rules.empty()) return;
    for (size_t k = 0; k < rules.size(); ++k)
        EXPECT_EQ(rules[k], rules.front()) << what << ": rule " << k << " of " << rules.size();
    EXPECT_GE(rules.front(), 1) << what;
    EXPECT_LE(rules.front(), std::max(1.0, dpr)) << what;
}
