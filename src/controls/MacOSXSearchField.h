#pragma once
// The platform's own search field placed in a framework window without being a framework control: Create
// makes the view and adds it to the window's content view; the owner then frames it (Left, Top, Width, Height
// in the content view's coordinates) and works it through its properties, each of which asks the view or
// writes to it at once. The view's events come back through the routing below and leave as the field's own
// events. Every failed platform call raises Error and is written to the system log.
//
// Routing: every field whose view exists is in the shared registry SearchFields, in order of creation; each
// handler is installed with the field's view as its user data, and HandleCarbonEvent finds the field by that
// view.
#include "controls/MacOSXSearchFieldModule.h"
#include "platform/mac/CarbonTypes.h"
#include "platform/mac/SearchFieldWidget.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class MacOSXMenu;
class QWidget;

class MacOSXSearchField {
public:
    MacOSXSearchField() = default;
    ~MacOSXSearchField(); // a field that goes leaves the registry, so no event can reach it after
    MacOSXSearchField(const MacOSXSearchField&) = delete;
    MacOSXSearchField& operator=(const MacOSXSearchField&) = delete;

    carbon::HIViewRef pHandle = 0; // the view; 0 before Create and after Destroy
    bool LiveSearch = true;        // every change of the text also searches
    carbon::HIViewRef MyContentView = 0;

    // Events, raised to the handler the owner attached; ignored when none is.
    std::function<void()> onLostFocus;
    std::function<void()> onGotFocus;
    std::function<void(const QString& text)> onSearch;
    std::function<void()> onSearchCleared;
    std::function<void()> onOpen;
    std::function<void()> onClose;
    std::function<void(qint32 code, const QString& message)> onError;
    std::function<void()> onEnableMenuItems;
    std::function<void(std::shared_ptr<MacOSXMenu> menu, qint32 item)> onMenuChanged;

    // The field stands for its view wherever a view reference is wanted.
    carbon::HIViewRef Handle() const { return pHandle; }
    explicit operator carbon::HIViewRef() const { return pHandle; }

    // Makes the view and places it at the top left of the window's content view (none: in no window).
    bool Create(QWidget* window);
    qint32 Left();
    qint32 Top();
    qint32 Width();
    qint32 Height();
    void setLeft(qint32 value);
    void setTop(qint32 value);
    void setWidth(qint32 value);
    void setHeight(qint32 value);
    bool AddToView(carbon::HIViewRef parent);
    void Destroy(); // raises Close, leaves the registry and forgets the view (which stays where it is)
    void SetFocus();
    void HandleError(qint32 code, const QString& api); // nothing for code 0
    void HandleError(const QString& message);
    static void LogError(qint32 code, const QString& api);
    static void LogError(const QString& message);
    void GetFrame(HIRect& frame);
    void SetFrame(HIRect& frame);
    void ChangeAttributes(quint32 setThese, quint32 clearThese);
    bool TestAttribute(quint32 bits);
    static QString VellumStringFromCFString(carbon::CFStringRef string);
    static carbon::CFStringRef CFStringFromVellumString(const QString& text); // the caller releases it
    static constexpr quint32 kHISearchFieldAttributesCancel() { return 1u << 0; }
    static constexpr quint32 kHISearchFieldAttributesSearchIcon() { return 1u << 1; }

    // Properties: each read asks the view, each write goes to it; without a view they answer their defaults
    // and change nothing (Text excepted, whose calls then fail).
    QString Placeholder();
    void setPlaceholder(const QString& text);
    bool Enabled();
    void setEnabled(bool on);
    bool HasCancelButton();
    void setHasCancelButton(bool on);
    bool HasSearchIcon();
    void setHasSearchIcon(bool on);
    bool Visible();
    void setVisible(bool on);
    bool Active();
    void setActive(bool on);
    QString Text();
    void setText(const QString& text); // raises no event of the field
    qint32 MaxWidth();
    void setMaxWidth(qint32 value);
    qint32 MinWidth();
    void setMinWidth(qint32 value);
    std::shared_ptr<MacOSXMenu> Menu();   // a new wrapper each read
    void setMenu(const MacOSXMenu* menu); // the field keeps no reference to the wrapper

    // Routing.
    static std::vector<MacOSXSearchField*>& SearchFields();
    static void RegisterSearchField(MacOSXSearchField* field);
    static void RegisterSearchFieldOnWindow(MacOSXSearchField* field, QWidget* window);
    void RegisterCarbonEventHandlerForMenu(const MacOSXMenu* menu);
    static void UnregisterSearchField(MacOSXSearchField* field);
    static carbon::OSStatus HandleCarbonEvent(carbon::EventHandlerCallRef call, carbon::EventRef event,
                                              quint32 userData);
    static MacOSXSearchField* FindSearchField(carbon::HIViewRef view);
    carbon::OSStatus CarbonEventReceived(carbon::EventHandlerCallRef call, carbon::EventRef event);
    static QString OSType(quint32 code); // the four characters of an event class

    // The widget that shows the view (for the window that names it and for tests).
    SearchFieldWidget* widget() const;

private:
    void searchStep();
    carbon::OSStatus focusRule(carbon::EventRef event);
    carbon::OSStatus widthLimits(carbon::EventRef event);
    carbon::OSStatus mouseRule(carbon::EventRef event);
    carbon::OSStatus menuCommand(carbon::EventRef event);
};
