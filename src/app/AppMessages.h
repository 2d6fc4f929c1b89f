#pragma once
#include <QString>

// The application shell's own texts, shared by the code and its tests.
namespace appmsg {

// A second copy of the program started while the first one works on the goal store.
inline const QString kAlreadyRunning =
    QStringLiteral("Quillmarch is already running. Only one copy can work on your goals at a time.");

// The lock beside the goal store that keeps a second copy off it.
inline const QString kLockSuffix = QStringLiteral(".lock");

} // namespace appmsg
