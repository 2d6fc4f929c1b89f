#pragma once
// A search field that a window lays out like any other control: a canvas that hosts the platform's search
// field view over its own bounds, keeps the view's frame and enabled state in step with the canvas on every
// paint, turns the view's events into events of its own, and offers the view's cancel button, search icon,
// placeholder, selection and text as properties. Its search menu is a MacMenu.
//
// Every platform call but two of the opening is looked up by name when it runs; a function that cannot be
// found raises carbon::FunctionNotFound, which ends the operation that needed it. Only a failed creation of
// the view is reported (in the system log); after it the field has no view, its getters answer their
// defaults and its setters do nothing.
#include "platform/mac/CarbonTypes.h"
#include "platform/ui/Canvas.h"

#include <QHash>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class MacMenu;

class HISearchField : public Canvas {
    Q_OBJECT
public:
    explicit HISearchField(QWidget* parent = nullptr);
    ~HISearchField() override; // closes a field that was opened and not closed

    carbon::HIViewRef HISearchFieldRef = 0; // the view; 0 before opening and when creation failed

    // Events raised to the owner.
    std::function<void()> onOpen;
    std::function<void()> onClose;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void()> onCancel;
    std::function<void()> onTextAccepted;
    std::function<void()> onTextChanged;
    std::function<void(std::shared_ptr<MacMenu> menu, qint32 item)> onMenuItemSelected;

    // The framework opens the control once, after its window placed it (at the latest when it is first
    // shown), and closes it once when it goes.
    void open();
    void close();
    bool isOpen() const { return m_opened && !m_closed; }

    bool CancelButton();
    void setCancelButton(bool on);
    bool SearchIcon();
    void setSearchIcon(bool on);
    QString DescriptiveText();
    void setDescriptiveText(const QString& text);
    qint32 SelStart();
    void setSelStart(qint32 start); // keeps the selection's length
    qint32 SelLength();
    void setSelLength(qint32 length); // keeps the selection's start
    QString Text();
    void setText(const QString& text);
    std::shared_ptr<MacMenu> Menu();   // a new wrapper each read; none without a view
    void setMenu(const MacMenu* menu); // none removes the search menu
    bool HasFocus();

    carbon::HIViewRef CreateSearchField();
    carbon::HIViewRef ContentViewRef();
    carbon::HIViewRef RootView();
    void RegisterCarbonEventHandler();
    void RegisterCarbonEventHandlerForMenu(const MacMenu* menu);
    carbon::OSStatus HandleCarbonEvent(carbon::EventHandlerCallRef call, carbon::EventRef event);
    static carbon::OSStatus ForwardCarbonEventToObject(carbon::EventHandlerCallRef call,
                                                       carbon::EventRef event, quint32 userData);
    static quint32 OSTypeToUInt(QByteArrayView code); // first character in the high byte, on any machine
    static const QHash<quint32, QPointer<QObject>>& ObjectMap();
    quint32 key() const { return m_key; } // the user data of every handler the field installs

    // The canvas's bounds in its window's content coordinates.
    QRect bounds() const;
    // Hiding the canvas (hide(), setVisible(false)) hides its view too; the view opens hidden when the
    // canvas was hidden before it opened.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Event_Open();
    bool Event_MouseDown(qint32 x, qint32 y);
    void Event_Paint();
    void Event_Close();
    void Event_GotFocus() {}
    void Event_LostFocus() {}
    carbon::HIRect boundsRect() const;
    quint32 attributes();
    void changeAttributes(quint32 setThese, quint32 clearThese);
    QByteArray controlData(carbon::OSType tag);
    std::array<qint16, 2> selection(); // start and end; 0, 0 when the view gives none
    void setSelection(qint32 start, qint32 end);
    static QHash<quint32, QPointer<QObject>>& objectMap();

    quint32 m_key;
    bool m_opened = false;
    bool m_closed = false;
};
