#pragma once
// The texts and addresses of the Help commands, shared by the code and its tests.
#include <QString>
#include <QUrl>

namespace helpmsg {
inline const QString kManualMissing = QStringLiteral("Sorry...the Quillmarch User Manual cannot be found");

// What Help > Online Forum and Help > Video Tutorials open, as the build chose it: a web address, or the
// name of a page shipped in the Resources folder.
QString onlineForumAddress();
QString videoTutorialsAddress();
// What an address opens: a web address as it is, a shipped page's file; nothing when the page is not there.
QUrl helpPageUrl(const QString& address);
} // namespace helpmsg
