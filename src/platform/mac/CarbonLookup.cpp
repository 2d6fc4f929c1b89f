/*
 * Answers by-name lookups from a fixed table, built once, of this layer's menu, font, view, event
 * and bundle functions, each stored with its name and the exact type of its pointer. A lookup
 * succeeds only when the library is one of the two known names, the name is not hidden for tests,
 * and both the name and the caller's pointer type match an entry; otherwise it throws
 * FunctionNotFound. runGuarded turns such a throw into a system log error and a false result.
 */
#include "platform/mac/CarbonLookup.h"

#include "platform/mac/CarbonEvents.h"
#include "platform/mac/CarbonFoundation.h"
#include "platform/mac/CarbonMenus.h"
#include "platform/mac/CarbonViews.h"
#include "platform/system/Services.h"

#include <QSet>
#include <QStringList>
#include <typeindex>

namespace carbon {
namespace {

struct Entry {
    const char* name;
    // The type of a pointer to the function, compared against the type the caller asks for, so a
    // caller whose pointer type differs in any parameter or return type gets no match.
    std::type_index type;
    AnyFunction function;
};

template <typename F> Entry entry(const char* name, F* function) {
    // All entries are stored under one pointer type; the templated lookUp casts back to the
    // caller's type only after the type check has passed.
    return {name, std::type_index(typeid(F*)), reinterpret_cast<AnyFunction>(function)};
}

// The name as written in the call and the function itself, so the two can never disagree.
#define QM_CARBON_ENTRY(fn) entry(#fn, &(fn))

// Built on first call and never changed; hiding a name for tests filters lookups without touching
// the table.
const std::vector<Entry>& table() {
    static const std::vector<Entry> entries = {
        // Menus and fonts.
        QM_CARBON_ENTRY(CreateNewMenu),
        QM_CARBON_ENTRY(RetainMenu),
        QM_CARBON_ENTRY(ReleaseMenu),
        QM_CARBON_ENTRY(DuplicateMenu),
        QM_CARBON_ENTRY(CountMenuItems),
        QM_CARBON_ENTRY(AppendMenuItemTextWithCFString),
        QM_CARBON_ENTRY(InsertMenuItemTextWithCFString),
        QM_CARBON_ENTRY(DeleteMenuItem),
        QM_CARBON_ENTRY(CopyMenuItemTextAsCFString),
        QM_CARBON_ENTRY(SetMenuItemTextWithCFString),
        QM_CARBON_ENTRY(GetMenuItemAttributes),
        QM_CARBON_ENTRY(ChangeMenuItemAttributes),
        QM_CARBON_ENTRY(GetItemMark),
        QM_CARBON_ENTRY(CheckMenuItem),
        QM_CARBON_ENTRY(SetItemStyle),
        QM_CARBON_ENTRY(GetItemStyle),
        QM_CARBON_ENTRY(GetMenuItemIndent),
        QM_CARBON_ENTRY(SetMenuItemIndent),
        QM_CARBON_ENTRY(GetMenuItemHierarchicalMenu),
        QM_CARBON_ENTRY(SetMenuItemHierarchicalMenu),
        QM_CARBON_ENTRY(GetMenuID),
        QM_CARBON_ENTRY(SetMenuID),
        QM_CARBON_ENTRY(GetMenuFont),
        QM_CARBON_ENTRY(SetMenuFont),
        QM_CARBON_ENTRY(SetMenuItemIconHandle),
        QM_CARBON_ENTRY(PopUpMenuSelect),
        QM_CARBON_ENTRY(FMGetFontFamilyName),
        QM_CARBON_ENTRY(FMGetFontFamilyFromName),
        QM_CARBON_ENTRY(LocalToGlobal),
        // Views and the search field.
        QM_CARBON_ENTRY(HISearchFieldCreate),
        QM_CARBON_ENTRY(HISearchFieldGetAttributes),
        QM_CARBON_ENTRY(HISearchFieldChangeAttributes),
        QM_CARBON_ENTRY(HISearchFieldSetSearchMenu),
        QM_CARBON_ENTRY(HISearchFieldGetSearchMenu),
        QM_CARBON_ENTRY(HISearchFieldSetDescriptiveText),
        QM_CARBON_ENTRY(HISearchFieldCopyDescriptiveText),
        QM_CARBON_ENTRY(HIViewGetRoot),
        QM_CARBON_ENTRY(HIViewFindByID),
        QM_CARBON_ENTRY(HIViewAddSubview),
        QM_CARBON_ENTRY(HIViewSetFrame),
        QM_CARBON_ENTRY(HIViewSetVisible),
        QM_CARBON_ENTRY(HIViewSetEnabled),
        QM_CARBON_ENTRY(HandleControlClick),
        QM_CARBON_ENTRY(GetKeyboardFocus),
        QM_CARBON_ENTRY(GetControlDataSize),
        QM_CARBON_ENTRY(GetControlData),
        QM_CARBON_ENTRY(SetControlData),
        // Events.
        QM_CARBON_ENTRY(HIObjectGetEventTarget),
        QM_CARBON_ENTRY(NewEventHandlerUPP),
        QM_CARBON_ENTRY(InstallEventHandler),
        QM_CARBON_ENTRY(GetEventClass),
        QM_CARBON_ENTRY(GetEventKind),
        QM_CARBON_ENTRY(GetEventParameter),
        // Bundles (the platform's library carries them too).
        QM_CARBON_ENTRY(CFBundleGetBundleWithIdentifier),
        QM_CARBON_ENTRY(CFBundleGetDataPointerForName),
    };
    return entries;
}

#undef QM_CARBON_ENTRY

// Names here are refused by lookUp even though the table still holds them.
QSet<QString>& hidden() {
    static QSet<QString> names;
    return names;
}

bool knownLibrary(const char* library) {
    // A null library is treated as the empty name, which matches neither known name.
    const QLatin1String l(library ? library : "");
    return l == QLatin1String(kCarbonFramework) || l == QLatin1String(kCarbonLibraryPath);
}

} // namespace

// The text reads, for example, "CreateNewMenu could not be found in Carbon.framework".
FunctionNotFound::FunctionNotFound(const QString& function, const QString& library)
    : std::runtime_error((function + QStringLiteral(" could not be found in ") + library).toStdString()),
      m_function(function), m_library(library) {}

QString FunctionNotFound::message() const {
    return QString::fromStdString(what());
}

namespace detail {

AnyFunction lookUp(const char* library, const char* name, const std::type_info& type) {
    const QString n = QString::fromLatin1(name);
    // Checking the library first means an unknown library fails for every name, whether or not the
    // table holds it.
    if (knownLibrary(library) && !hidden().contains(n)) {
        for (const Entry& e : table())
            if (n == QLatin1String(e.name) && e.type == std::type_index(type)) return e.function;
    }
    // Reached for an unknown library, a hidden name, an unknown name, or a name whose entry has
    // another type.
    throw FunctionNotFound(n, QString::fromLatin1(library ? library : ""));
}

} // namespace detail

bool runGuarded(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const FunctionNotFound& e) {
        // Only FunctionNotFound is caught here; any other exception passes out of runGuarded
        // unchanged.
        services::systemLog(QStringLiteral("FunctionNotFoundException: ") + e.message(),
                            services::LogLevel::Error);
        return false;
    }
}

namespace testing {
void hideFunction(const QString& name) {
    hidden().insert(name);
}
void showAllFunctions() {
    hidden().clear();
}
// Lists every entry in table order, hidden ones included.
QStringList tableNames() {
    QStringList out;
    for (const Entry& e : table())
        out << QString::fromLatin1(e.name);
    return out;
}
} // namespace testing

} // namespace carbon
