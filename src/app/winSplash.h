#pragma once
// The about window: the built-in splash picture over the whole window, with an empty status line. It is
// shown modally by "About Quillmarch" and hidden by a click anywhere in it or by Escape.
#include "ui/shared/WindowHost.h"

#include <QDialog>

class QLabel;
class QScreen;

class winSplash : public QDialog, public AboutWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 200;

    // The single window, made on first use; closing only hides it.
    static winSplash* instance();

    // Centres the window on the screen that holds `parent` (the primary screen without one), scaled down to
    // the screen's available area where that is smaller, and shows it modally until it is clicked.
    void showModal(QWidget* parent = nullptr) override;
    void focusCanvas() override;

    // Both hide the window and report the click as not handled.
    bool Canvas1_MouseDown(int x, int y);
    bool Event_MouseDown(int x, int y);
    // Escape hides the window; no other key does anything.
    bool Event_KeyDown(int key);

    QWidget* canvas() const { return m_canvas; }
    QLabel* status() const { return m_status; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    winSplash();
    void fitTo(const QScreen* screen);
    QWidget* m_canvas = nullptr;
    QLabel* m_status = nullptr;
};
