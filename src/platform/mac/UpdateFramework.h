#pragma once
// Stand-in for the software-update framework and the system command call that the update menu item uses.
// Functions are resolved by name from a fixed table of our own; none of them loads, downloads or runs
// anything. The update-check function tells the user that this build does not check for updates itself.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

namespace updateframework {

// Where the program expects the update framework and the system command call.
inline constexpr const char* kSparkleLibrary = "@executable_path/../../Frameworks/Sparkle.framework";
inline constexpr const char* kCarbonLibrary = "Carbon.framework";

inline constexpr const char* kInitialize = "SUSparkleInitializeForCarbon";
inline constexpr const char* kCheckForUpdates = "SUSparkleCheckForUpdates";
inline constexpr const char* kCheckWithInterval = "SUSparkleCheckWithInterval";
inline constexpr const char* kProcessHICommand = "ProcessHICommand";

inline constexpr const char* kNoUpdateCheckMessage =
    "This build of Quillmarch does not check for updates itself. New versions come through the package "
    "manager of your system.";

// A resolved function: takes its one argument (none, a flag, an interval, a command record) and returns a
// status, 0 for success.
using Function = std::function<int(const QVariant& argument)>;
// Looks a function up by library and name; an empty function when there is no such one.
using Resolver = std::function<Function(const QString& library, const QString& name)>;

// The stand-ins' own table.
Function defaultResolve(const QString& library, const QString& name);
Function resolve(const QString& library, const QString& name);
// Tests watch or withhold functions; an empty resolver restores the table.
void setResolver(Resolver resolver);

// The 14-byte command record handed to the system call: attributes, command id, menu, item index (all
// zero but the command id, stored in the machine's order).
QByteArray hiCommandRecord(quint32 commandId);
quint32 hiCommandId(const QByteArray& record);

} // namespace updateframework
