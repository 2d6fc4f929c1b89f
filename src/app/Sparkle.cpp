/*
 * Passes the program's update calls to framework functions that callFramework looks up by name,
 * and keeps the two update settings in an INI settings store in the user's scope. setSparkleprefs
 * writes those settings, syncs them and then asks the framework to reschedule. firstsetsparkle
 * calls setSparkleprefs only when checking is on and the stored interval is missing or not a
 * number.
 */
#include "app/Sparkle.h"

#include "platform/mac/UpdateFramework.h"
#include "platform/system/Services.h"

namespace {

// The status of a function that is not there, as the system log shows it.
constexpr int kFunctionNotFound = -1;

// Looks the function up again on every call; a failed look-up logs the name with status -1 and
// returns without calling anything.
void callFramework(const char* library, const char* name, const QVariant& argument) {
    const updateframework::Function function =
        updateframework::resolve(QLatin1String(library), QLatin1String(name));
    if (!function) {
        services::systemLog(
            QStringLiteral("%1 failed with error #%2").arg(QLatin1String(name)).arg(kFunctionNotFound));
        return;
    }
    function(argument); // the framework's result carries nothing the program acts on
}

} // namespace

namespace Sparkle {

void Initialize() {
    callFramework(updateframework::kSparkleLibrary, updateframework::kInitialize, QVariant());
}

void CheckForUpdates(bool flag) {
    callFramework(updateframework::kSparkleLibrary, updateframework::kCheckForUpdates, flag);
}

void CheckWithInterval(double interval) {
    callFramework(updateframework::kSparkleLibrary, updateframework::kCheckWithInterval, interval);
}

} // namespace Sparkle

bool SparkleCheckForUpdatesMenuItem::Event_Action() {
    const QByteArray record = updateframework::hiCommandRecord(OSTypeToUInt32(QByteArrayLiteral("sCUP")));
    callFramework(updateframework::kCarbonLibrary, updateframework::kProcessHICommand, record);
    return false;
}

// Worked example: the bytes 0x41 0x42 0x43 0x44 give ((0x41*256+0x42)*256+0x43)*256+0x44 =
// 0x41424344, so the first byte ends up highest.
quint32 SparkleCheckForUpdatesMenuItem::OSTypeToUInt32(const QByteArray& code) {
    if (code.size() != 4) return 0;
    quint32 value = 0;
    for (char c : code)
        value = value * 256 + static_cast<quint8>(c);
    return value;
}

std::unique_ptr<QSettings> sparkleSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Quillmarch"), QStringLiteral("Quillmarch"));
}

bool getSparkleprefs() {
    return sparkleSettings()->value(QLatin1String(kCheckAtStartupKey), false).toBool();
}

void setSparkleprefs(bool on) {
    {
        // The block ends the settings object's life before the framework is told to reschedule
        // below.
        auto settings = sparkleSettings();
        settings->setValue(QLatin1String(kCheckAtStartupKey), on);
        if (on)
            settings->setValue(QLatin1String(kScheduledCheckIntervalKey), kScheduledCheckInterval);
        else
            settings->remove(QLatin1String(kScheduledCheckIntervalKey));
        settings->sync();
    }
    Sparkle::CheckWithInterval(0.0);
}

void firstsetsparkle() {
    auto settings = sparkleSettings();
    const bool check = settings->value(QLatin1String(kCheckAtStartupKey), false).toBool();
    bool valid = false;
    // Only the conversion's success matters here: a missing value, or one that is not an integer,
    // leaves valid false.
    settings->value(QLatin1String(kScheduledCheckIntervalKey)).toInt(&valid);
    if (!valid && check) setSparkleprefs(true);
}
