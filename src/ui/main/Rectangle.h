#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

// A filled rectangle without a border, optionally with rounded corners: the panes of the main window.
class Rectangle : public QWidget {
    Q_OBJECT
public:
    explicit Rectangle(const QColor& fill, int cornerOval = 0, QWidget* parent = nullptr);
    QColor fill() const { return m_fill; }
    std::function<void()> onMouseEnter;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    QColor m_fill;
    int m_corner;
};
