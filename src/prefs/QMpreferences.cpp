#include "prefs/QMpreferences.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "prefs/PrefsFile.h"
#include "prefs/PrefsMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <cmath>

PrefsHooks& prefsHooks() {
    static PrefsHooks hooks;
    return hooks;
}

namespace {

using namespace prefsmsg;

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A share of a length in pixels, the fraction dropped.
qint32 share(qint32 length, double part) {
    return static_cast<qint32>(std::trunc(length * part));
}

QString preferencesFolder() {
    if (prefsHooks().preferencesFolder) return prefsHooks().preferencesFolder();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QSize availableScreenSize() {
    if (prefsHooks().availableScreenSize) return prefsHooks().availableScreenSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry().size();
    return QSize(914, 648 + 44); // no screen at all: the first-run window
}

// The file's document, or nothing when there is no regular file or it cannot be used: it cannot be opened or
// read, is larger than any preferences file, or is not well-formed XML. `unreadable` is set in these last
// cases, where there is a file of the user's that must not be lost.
std::optional<prefsfile::Document> readDocument(const QString& path, bool& unreadable) {
    unreadable = false;
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    unreadable = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        services::systemLog(QStringLiteral("QFile::open failed with error #%1").arg(file.error()));
        return std::nullopt;
    }
    // Read no more than a preferences file can hold: a huge file would take memory and time for nothing.
    const QByteArray xml = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        services::systemLog(QStringLiteral("QFile::read failed with error #%1").arg(file.error()));
        return std::nullopt;
    }
    if (xml.size() > kMaxFileSize) {
        services::systemLog(
            QStringLiteral("QFile::read failed with error #1: the file is larger than %1 bytes")
                .arg(kMaxFileSize));
        return std::nullopt;
    }
    QString error;
    auto doc = prefsfile::parse(xml, &error);
    if (!doc) {
        services::systemLog(QStringLiteral("QXmlStreamReader failed with error #1: ") + error);
        return std::nullopt;
    }
    unreadable = false;
    return doc;
}

struct IntSetting {
    const QString& name;
    qint32 QMpreferences::*field;
};
struct BoolSetting {
    const QString& name;
    bool QMpreferences::*field;
};
struct TextSetting {
    const QString& name;
    QString QMpreferences::*field;
};

const IntSetting kIntSettings[] = {
    {el::printmultisteps, &QMpreferences::printmultisteps},
    {el::currentcat, &QMpreferences::currentcat},
    {el::winwidth, &QMpreferences::winwidth},
    {el::winheight, &QMpreferences::winheight},
    {el::winleft, &QMpreferences::winleft},
    {el::wintop, &QMpreferences::wintop},
    {el::winsplit2p, &QMpreferences::winsplit2p},
    {el::winsplit2, &QMpreferences::winsplit2},
    {el::winsplit3, &QMpreferences::winsplit3},
    {el::deletegoalsafter, &QMpreferences::deletegoalsafter},
};
const BoolSetting kBoolSettings[] = {
    {el::printgrid, &QMpreferences::printgrid},     {el::viewdone, &QMpreferences::viewdone},
    {el::deletegoals, &QMpreferences::deletegoals}, {el::soundfx, &QMpreferences::soundfx},
    {el::tooltips, &QMpreferences::tooltips},
};
const TextSetting kTextSettings[] = {
    {el::printfontstyle, &QMpreferences::printfontstyle},
    {el::pagesetupsettings, &QMpreferences::pageSetupSettings},
    {el::pageformat, &QMpreferences::pageformat},
    {el::printsettings, &QMpreferences::printsettings},
};

template <class Setting, std::size_t N>
const Setting* findSetting(const Setting (&table)[N], const QString& name) {
    for (const Setting& s : table)
        if (sameName(name, s.name)) return &s;
    return nullptr;
}

// The board cell 1 to 9 that a grid memory child names, or 0.
int gridCell(const QString& name) {
    if (name.size() != el::gridPrefix.size() + 1 || !name.startsWith(el::gridPrefix, Qt::CaseInsensitive))
        return 0;
    const char16_t digit = name.back().unicode();
    return digit >= u'1' && digit <= u'9' ? digit - u'0' : 0;
}

} // namespace

void QMpreferences::openprefs() {
    logofailed = false;
    const QString folder = preferencesFolder();
    prefsFile = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kFileName;

    // The whole file is parsed before anything is taken from it: a file cut short is read as no file, never
    // as half of one.
    const auto doc = readDocument(prefsFile, m_unreadableFile);
    if (!doc) {
        setFirstRunValues();
        firstprefs = true;
        saveprefs();
        firstprefs = false;
        return;
    }

    firstprefs = false;
    // Elements are applied in document order, so the last of a repeated element wins.
    for (const prefsfile::Element& e : doc->settings) {
        if (const auto* s = findSetting(kIntSettings, e.name)) {
            this->*s->field = sqltext::leadingInt(e.text.trimmed());
        } else if (const auto* s = findSetting(kBoolSettings, e.name)) {
            this->*s->field = prefsfile::readBoolean(e.text);
        } else if (const auto* s = findSetting(kTextSettings, e.name)) {
            this->*s->field = e.text;
        } else if (sameName(e.name, el::printcolor)) {
            if (const auto colour = prefsfile::readColour(e.text)) companycolor = *colour;
        } else if (sameName(e.name, el::printlogo)) {
            if (e.text.trimmed().isEmpty()) continue; // no reference stored
            const auto reference = prefsfile::decodeBase64Lines(e.text);
            const QString file = reference ? prefsfile::resolveLogoReference(*reference) : QString();
            if (file.isEmpty()) {
                logofailed = true;
            } else {
                companylogo = file;
                logofailed = false;
            }
        } else if (sameName(e.name, el::gridmemory)) {
            for (const auto& [name, text] : e.children)
                if (const int cell = gridCell(name)) gsid[cell] = prefsfile::readGridId(text);
        }
    }
    repairAfterLoading();
}

void QMpreferences::setFirstRunValues() {
    pageSetupSettings = kNone;
    pageformat = kNone;
    printsettings = kNone;
    winwidth = 914;
    winheight = 648;
    winleft = 0;
    wintop = 44;
    winsplit2 = share(648, 0.6);
    winsplit3 = share(winwidth, 0.7);
    winsplit2p = winsplit2;
    viewdone = false;
    deletegoals = false;
    deletegoalsafter = 2;
    tooltips = true;
    soundfx = true;
    printgrid = true;
    printmultisteps = 1;
    printfontstyle = kDefaultPrintFont;
}

void QMpreferences::repairAfterLoading() {
    if (winsplit2 < 100) {
        // The full screen height goes into the splitter share, as the window was first laid out that way.
        const QSize screen = availableScreenSize();
        winwidth = screen.width();
        winheight = screen.height() - 44;
        winleft = 0;
        wintop = 44;
        winsplit2 = share(screen.height(), 0.6);
        winsplit3 = share(screen.width(), 0.7);
        winsplit2p = winsplit2;
    }
    if (printfontstyle.isEmpty()) {
        printgrid = true;
        printmultisteps = 1;
        printfontstyle = kDefaultPrintFont;
    }
    if (pageformat.isEmpty()) pageformat = kNone;
    if (printsettings.isEmpty()) printsettings = kNone;
    // An age below one week would remove every completed goal at the next start; the preferences window never
    // stores one, so such a file did not come from the user's choice.
    if (deletegoals && deletegoalsafter < 1) deletegoals = false;
}

bool QMpreferences::keepUnreadableFile() {
    if (!m_unreadableFile || !QFileInfo(prefsFile).isFile()) return true;
    const QString kept = QFileInfo(prefsFile).absolutePath() + QLatin1Char('/') + kBadFileName;
    QFile::remove(kept);
    QFile file(prefsFile);
    if (!file.rename(kept)) {
        services::systemLog(QStringLiteral("QFile::rename failed with error #%1").arg(file.error()));
        return false;
    }
    m_unreadableFile = false;
    return true;
}

bool QMpreferences::saveprefs() {
    const PrefsHooks& hooks = prefsHooks();
    if (!hooks.mainWindowVisible || !hooks.mainWindowVisible()) return true;

    const bool showCompleted = hooks.showCompleted ? hooks.showCompleted() : viewdone;
    std::array<qint32, 9> grid{};
    if (hooks.gridStepIds) grid = hooks.gridStepIds();
    const QByteArray xml = prefsfile::render(*this, showCompleted, firstprefs ? nullptr : &grid);

    // The user's settings in a file that could not be read are not replaced unseen: they are kept beside it.
    QString error;
    if (keepUnreadableFile() && prefsfile::writeAtomically(prefsFile, xml, &error)) return true;
    if (!error.isEmpty()) services::systemLog(error);
    showAlert(kSaveFailed);
    return false;
}
