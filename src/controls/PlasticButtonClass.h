#pragma once
// The command button that the program draws itself: a canvas whose face is one picture made of a left cap, a
// middle piece stretched to the button's width and a right cap, in one of three looks (normal, pressed,
// dimmed), with the caption centred on it. The face is prepared, at the screen's own resolution, only when
// the button's state or its screen's scale changes and is then held as the canvas's backdrop, so a repaint
// draws nothing new. A toggling button flips its Value on every press; its look and its Value can disagree (a
// width change shows it normal).
#include "platform/ui/Canvas.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <array>
#include <functional>

// The twelve pictures a face is made of: for each look a left cap (11 x 25), a middle piece whose first 5
// columns are stretched, and a right cap (11 x 25); and the three masks every look shares (grey pictures:
// white lets the face show, black hides it).
struct PlasticButtonPieces {
    std::array<QPixmap, 3> left, middle, right; // by look: normal, pressed, dimmed
    QPixmap leftMask, middleMask, rightMask;

    // The application's built-in pictures 168 to 179 (normal left, middle, right; the three masks; pressed;
    // dimmed), as `picture` gives them by id.
    static PlasticButtonPieces fromPictures(const std::function<QPixmap(int id)>& picture);
};

class PlasticButtonClass : public Canvas {
    Q_OBJECT
public:
    enum Mode { Normal = 0, Pressed = 1, Dimmed = 2 };

    explicit PlasticButtonClass(QWidget* parent = nullptr);

    // Set by the window that places the button; the class gives no defaults of its own.
    QString Caption;
    QString TextFont; // "System": the system font
    qint32 TextSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor TextColor = Qt::black; // of the caption in the normal and pressed looks
    bool Toggles = false;
    bool Value = false;

    // Raised to the window that holds the button.
    std::function<void()> onAction;
    std::function<void()> onOpen;

    // The pieces are the application's shared pictures; without them the face is the caption alone.
    void setPieces(const PlasticButtonPieces& pieces);

    void Enable();  // only a disabled button: enabled, pressed look when Value is on, else normal
    void Disable(); // only an enabled button: disabled, dimmed look
    void Press();   // a click in code; ends by raising Action. It does not look at Enabled.
    void setCaption(const QString& caption);
    bool isInside(qint32 x, qint32 y) const; // both edges included
    void DrawButton();                       // prepares the face for the current look

    Mode mode() const { return m_mode; }
    bool Enabled() const;
    // The framework opens the control once, after its window has placed it (at the latest when it is first
    // shown): see Event_Open.
    void open();
    bool isOpen() const { return m_opened; }

    // The caption colour of the dimmed look: each channel of `text` raised by 127, at most 255.
    static QColor dimmedColor(const QColor& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The canvas's events as the button handles them.
    void Event_Open();
    void Event_Paint();
    bool Event_MouseDown(qint32 x, qint32 y);
    void Event_MouseDrag(qint32 x, qint32 y);
    void Event_MouseUp(qint32 x, qint32 y);
    bool Event_KeyDown(const QString& key);

    PlasticButtonPieces m_pieces;
    qint32 m_lastWidth = 0;
    Mode m_mode = Normal;
    bool m_opened = false;
};
