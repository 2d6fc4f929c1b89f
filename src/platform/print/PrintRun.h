#pragma once
// One print at a time. While a print runs the print commands stay disabled, and the print's long loops yield
// to the event loop for painting and timers only: a click or a key waits until the print has ended, so that
// nothing changes the list or the state the print is reading.

class PrintRun {
public:
    PrintRun();
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    // A second run begun while one is active is not running: `running()` tells the caller to stop.
    bool running() const { return m_owner; }
    static bool active();

private:
    bool m_owner = false;
};

// The yield of the print loops: events without user input while a print runs, nothing otherwise.
void printYield();
