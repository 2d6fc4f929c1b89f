// The Preferences command and the Help menu's pages: the user manual, the forum and the video tutorials.
#include "BuildOptions.h"
#include "platform/system/DesktopServices.h"
#include "platform/system/Services.h"
#include "resources/Resources.h"
#include "ui/main/HelpMessages.h"
#include "ui/main/winMain.h"
#include "ui/prefs/PrefsWindowMessages.h"
#include "ui/prefs/winPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QUrl>

namespace {
// Opens the file or address through the desktop. When no program opened it, the user is told where it is, to
// open it by hand, and the log says which command failed.
void openThroughDesktop(const QUrl& url, const QString& what, const char* command) {
    if (services::urlOpener().open(url)) return;
    const QString where = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    services::systemLog(QStringLiteral("%1: no program opened \"%2\"").arg(QLatin1String(command), where));
    showAlert(helpmsg::cannotOpen(what, where));
}

// A shipped page that is missing is named in an alert, as the missing manual is, and logged: a menu item
// that does nothing at all looks broken.
void openHelpPage(const QString& address, const QString& what, const char* command) {
    const QUrl url = helpmsg::helpPageUrl(address);
    if (url.isEmpty()) {
        // The whole path, so that the user knows where to put the page back.
        const QString path = QDir::toNativeSeparators(resources::missingResourcePath(address));
        services::systemLog(QStringLiteral("%1: \"%2\" not found").arg(QLatin1String(command), path));
        showAlert(helpmsg::pageMissing(what, path));
        return;
    }
    openThroughDesktop(url, what, command);
}
} // namespace

QUrl helpmsg::helpPageUrl(const QString& address) {
    QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) return url; // one letter would be a drive, not a scheme
    const QString page = resources::findResourceFile(address);
    return page.isEmpty() ? QUrl() : QUrl::fromLocalFile(page);
}

QString helpmsg::onlineForumAddress() {
    return QStringLiteral(QM_ONLINE_FORUM_ADDRESS);
}

QString helpmsg::videoTutorialsAddress() {
    return QStringLiteral(QM_VIDEO_TUTORIALS_ADDRESS);
}

bool winMain::FilePreferences_Action() {
    PrefsWindowLinks links;
    links.owner = this;
    links.ownerBounds = [this] { return QRect(Left(), Top(), Width(), Height()); };
    links.host = []() -> WindowHost& { return host(); };
    links.updatetooltips = [this] { updatetooltips(); };
    winPrefs& window = winPrefs::get(links);
    const QMpreferences* p = host().prefs.get();
    if (!p) return false;
    window.tooltipscheckbox->setChecked(p->tooltips);
    window.deletegoalscheckbox->setChecked(p->deletegoals);
    window.deletegoalsafterEditField->setText(QString::number(p->deletegoalsafter));
    window.soundfxcheckbox->setChecked(p->soundfx);
    window.updatesstartupcheckbox->setChecked(host().getSparkleprefs());
    window.showgridcheckbox->setChecked(p->printgrid);
    // Any number but 0 and 1 prints every step: the pop-up says so rather than showing no choice.
    const int lastRow = static_cast<int>(prefswin::kStepChoices.size()) - 1;
    window.MultistepGoalsPopupMenu->setCurrentIndex(
        p->printmultisteps == 0 || p->printmultisteps == 1 ? p->printmultisteps : lastRow);
    return false;
}

bool winMain::HelpUserManual_Action() {
    const QString manual = resources::findResourceFile(QString::fromLatin1(resources::kUserManualFile));
    if (manual.isEmpty()) {
        showAlert(helpmsg::kManualMissing);
        return false;
    }
    openThroughDesktop(QUrl::fromLocalFile(manual), helpmsg::kUserManual, "HelpUserManual");
    return false;
}

bool winMain::HelpOnlineForum_Action() {
    openHelpPage(helpmsg::onlineForumAddress(), helpmsg::kOnlineForum, "HelpOnlineForum");
    return false;
}

bool winMain::HelpVideoTutorials_Action() {
    openHelpPage(helpmsg::videoTutorialsAddress(), helpmsg::kVideoTutorials, "HelpVideoTutorials");
    return false;
}
