// The help tags: twelve controls explain themselves while the preference asks for it, none while it is off.
#include "ui/main/CommandText.h"
#include "ui/main/winMain.h"

void winMain::updatetooltips() {
    const QMpreferences* p = host().prefs.get();
    const bool on = p && p->tooltips;
    for (const commandtext::HelpTag& tag : commandtext::HelpTags) {
        if (QWidget* control = m_content->findChild<QWidget*>(QString::fromLatin1(tag.control)))
            control->setToolTip(on ? QString::fromLatin1(tag.text) : QString());
    }
}
