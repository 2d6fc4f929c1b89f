#pragma once
// Our own small stand-in for the original platform's view, event and menu services, in the words the native
// controls use: objects are 32-bit handles, calls answer a status (0 for success), four-character codes are
// 32-bit numbers with the first character most significant, and event handlers answer whether they handled
// an event. Nothing here is a copy of any platform header; the names are those the controls call.
#include <QtGlobal>

namespace carbon {

using OSStatus = qint32;
using OSErr = qint16;
using Handle32 = quint32; // every object reference below; 0 is none
using HIViewRef = Handle32;
using WindowRef = Handle32;
using MenuRef = Handle32;
using EventRef = Handle32;
using EventTargetRef = Handle32;
using EventHandlerCallRef = Handle32;
using EventHandlerUPP = Handle32;
using EventHandlerRef = Handle32;
using CFStringRef = Handle32;
using CFBundleRef = Handle32;
using OSType = quint32;
using MenuItemIndex = quint16;
using MenuID = qint16;
using FMFontFamily = qint16;
using ControlPartCode = qint16;

// Statuses.
inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus paramErr = -50;
inline constexpr OSStatus eventNotHandledErr = -9874;
inline constexpr OSStatus eventParameterNotFoundErr = -9870;
inline constexpr OSStatus errUnknownControl = -30584;
inline constexpr OSStatus errInvalidMenu = -5623;
inline constexpr OSStatus menuItemNotFoundErr = -5620;
inline constexpr OSStatus errControlDataNotFound = -30590;
inline constexpr OSStatus errDataSizeMismatch = -30587;
inline constexpr OSStatus errInvalidWindow = -5600;

// A four-character code as a number: first character in the most significant byte.
constexpr OSType fourCC(const char (&code)[5]) {
    return (OSType(quint8(code[0])) << 24) | (OSType(quint8(code[1])) << 16) |
           (OSType(quint8(code[2])) << 8) | OSType(quint8(code[3]));
}

// Records passed by value or by address, laid out as the callers expect them in memory.
struct HIRect {
    float x = 0, y = 0, width = 0, height = 0;
};
struct HISize {
    float width = 0, height = 0;
};
struct HIPoint {
    float x = 0, y = 0;
};
struct Point { // QuickDraw order: vertical first
    qint16 v = 0, h = 0;
};
struct HIViewID {
    OSType signature = 0;
    qint32 id = 0;
};
struct EventTypeSpec {
    OSType eventClass = 0;
    quint32 eventKind = 0;
};
static_assert(sizeof(HIRect) == 16 && sizeof(HISize) == 8 && sizeof(Point) == 4 && sizeof(HIViewID) == 8 &&
              sizeof(EventTypeSpec) == 8);

// The 14-byte command record of a menu command event: attributes, command id, menu, item index.
inline constexpr int kHICommandSize = 14;
inline constexpr quint32 kHICommandFromMenu = 1;

// Event classes and kinds.
inline constexpr OSType kEventClassControl = fourCC("cntl");
inline constexpr OSType kEventClassTextField = fourCC("txfd");
inline constexpr OSType kEventClassSearchField = fourCC("srfd");
inline constexpr OSType kEventClassMouse = fourCC("mous");
inline constexpr OSType kEventClassCommand = fourCC("cmds");
inline constexpr OSType kEventClassMenu = fourCC("menu");
inline constexpr quint32 kEventControlSetFocusPart = 7;
inline constexpr quint32 kEventControlGetSizeConstraints = 105;
inline constexpr quint32 kEventTextAccepted = 1;
inline constexpr quint32 kEventTextDidChange = 3;
inline constexpr quint32 kEventSearchFieldCancelClicked = 1;
inline constexpr quint32 kEventMouseDown = 1;
inline constexpr quint32 kEventMouseUp = 2;
inline constexpr quint32 kEventMouseDragged = 6;
inline constexpr quint32 kEventCommandProcess = 1;
inline constexpr quint32 kEventMenuEnableItems = 8;

// Event parameter names and types.
inline constexpr OSType kEventParamControlPart = fourCC("cprt");
inline constexpr OSType typeControlPartCode = fourCC("cprt");
inline constexpr OSType kEventParamMaximumSize = fourCC("mxsz");
inline constexpr OSType kEventParamMinimumSize = fourCC("mnsz");
inline constexpr OSType typeHISize = fourCC("hisz");
inline constexpr OSType kEventParamDirectObject = fourCC("----");
inline constexpr OSType typeHICommand = fourCC("hcmd");
inline constexpr OSType kEventParamWindowMouseLocation = fourCC("wmou");
inline constexpr OSType typeHIPoint = fourCC("hipt");
inline constexpr OSType kEventParamClickCount = fourCC("ccnt");
inline constexpr OSType typeUInt32 = fourCC("magn");

// Focus parts, control data.
inline constexpr ControlPartCode kControlFocusNoPart = 0;
inline constexpr ControlPartCode kControlFocusNextPart = -1;
inline constexpr ControlPartCode kControlFocusPrevPart = -2;
inline constexpr ControlPartCode kControlEditTextPart = 5;
inline constexpr OSType kControlEditTextCFStringTag = fourCC("cfst");
inline constexpr OSType kControlEditTextSelectionTag = fourCC("sele");

// Search field attributes.
inline constexpr quint32 kHISearchFieldAttributesCancel = 1u << 0;
inline constexpr quint32 kHISearchFieldAttributesSearchIcon = 1u << 1;

// Menus.
inline constexpr quint32 kMenuItemAttrDisabled = 1;
inline constexpr quint16 kCheckCharCode = 18;
inline constexpr quint8 kMenuSystemIconSelectorType = 8;
inline constexpr FMFontFamily kInvalidFontFamily = -1;

// Strings.
using CFStringEncoding = quint32;
inline constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
inline constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;
inline constexpr CFStringEncoding kCFStringEncodingInvalidId = 0xFFFFFFFFu;

// The window content view's identifier.
inline constexpr HIViewID kHIViewWindowContentID{fourCC("wind"), 1};

// An event handler procedure: call reference, event, the user data given at installation.
using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef, EventRef, quint32 userData);

} // namespace carbon
