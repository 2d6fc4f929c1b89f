#pragma once
// The texts and addresses of the Help commands, shared by the code and its tests.
#include <QString>
#include <QUrl>

namespace helpmsg {
inline const QString kManualMissing = QStringLiteral("Sorry...the Quillmarch User Manual cannot be found");
// What the Help commands open, as their alerts name it.
inline const QString kUserManual = QStringLiteral("the User Manual");
inline const QString kOnlineForum = QStringLiteral("the Online Forum page");
inline const QString kVideoTutorials = QStringLiteral("the Video Tutorials page");
// When a shipped page is not where the program looks for it (a program copied alone, an install that broke):
// the file that is missing, so that it can be put back.
inline QString pageMissing(const QString& what, const QString& file) {
    return QStringLiteral("Sorry...%1 cannot be found: the file \"%2\" is missing.").arg(what, file);
}
// When the desktop opened nothing (no program to show the file or the address): where the user finds it, to
// open it by hand.
inline QString cannotOpen(const QString& what, const QString& where) {
    return QStringLiteral("Quillmarch could not open %1: no program to show it was found. You can open it "
                          "yourself:\n\n%2")
        .arg(what, where);
}

// What Help > Online Forum and Help > Video Tutorials open, as the build chose it: a web address, or the
// name of a page shipped in the Resources folder.
QString onlineForumAddress();
QString videoTutorialsAddress();
// What an address opens: a web address as it is, a shipped page's file; nothing when the page is not there.
QUrl helpPageUrl(const QString& address);
} // namespace helpmsg
