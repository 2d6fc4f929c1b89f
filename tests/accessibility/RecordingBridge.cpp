// Built into the test program as a static plugin, which Qt's bridge loader finds like an installed one.
#define QT_STATICPLUGIN
#include "RecordingBridge.h"

#include <QAccessibleBridge>
#include <QtPlugin>

namespace recordingbridge {

QList<Event>& events() {
    static QList<Event> all;
    return all;
}

} // namespace recordingbridge

namespace {

class RecordingBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
        QAccessible::State changed;
        if (event->type() == QAccessible::StateChanged)
            changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        // An event of an object names it; one of an interface without an object (a list's cell) by its id.
        QAccessibleInterface* told = event->object() ? nullptr : event->accessibleInterface();
        recordingbridge::events().append({event->object(),
                                          told ? QAccessible::uniqueId(told) : QAccessible::Id{},
                                          event->type(), changed});
    }
};

} // namespace

class RecordingBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "RecordingBridge.json")
public:
    // Qt keeps the bridges it made for the process's life and never deletes them: one that lives as long.
    QAccessibleBridge* create(const QString&) override {
        static RecordingBridge bridge;
        return &bridge;
    }
};

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

#include "RecordingBridge.moc"
