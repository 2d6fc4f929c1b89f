#pragma once
// The command button of the main window and the category manager: a drawn push button that can toggle.
#include <QColor>
#include <QWidget>
#include <functional>

class PlasticButtonClass : public QWidget {
    Q_OBJECT
public:
    explicit PlasticButtonClass(QWidget* parent = nullptr);

    QString Caption;
    QString TextFont; // empty: the system font
    int TextSize = 12;
    bool Bold = false, Italic = false, Underline = false;
    QColor TextColor = Qt::black;
    bool Toggles = false;
    bool Value = false;

    std::function<void()> onOpen;
    std::function<void()> onAction;

    // A click in code: a toggling button flips its value; then the button is redrawn and Action is raised.
    void Press();
    // Only when disabled: enables the button and gives it its normal look back.
    void Enable();
    void open(); // raises Open once the window has set the button up

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool looksPressed() const;
    bool m_down = false;   // the mouse was pressed on the button and is still held
    bool m_inside = false; // and is inside it now
};
