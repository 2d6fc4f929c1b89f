// Help > Check For Updates... as the application hands it down: the item's own action sends the command, then
// the main window's handler asks the application to check, which says this build does not update itself.
#include "StartupFixture.h"

#include "platform/mac/UpdateFramework.h"

#include <QAction>

TEST_F(Startup, TheUpdateItemRunsItsOwnActionThenTheWindowsHandler) {
    QStringList calls;
    updateframework::setResolver([&calls](const QString& library, const QString& name) {
        updateframework::Function real = updateframework::defaultResolve(library, name);
        if (!real) return real;
        return updateframework::Function([&calls, name, real](const QVariant& arg) {
            calls << name;
            return real(arg);
        });
    });
    ASSERT_TRUE(startQuillmarch());
    calls.clear();
    doubles.alerts->messages.clear();

    Menu::instance().find("HelpCheckforUpdates")->action()->trigger();

    EXPECT_EQ(calls, (QStringList{updateframework::kProcessHICommand, updateframework::kCheckForUpdates}));
    EXPECT_EQ(doubles.alerts->messages, QStringList{updateframework::kNoUpdateCheckMessage});
    updateframework::setResolver(nullptr);
}
