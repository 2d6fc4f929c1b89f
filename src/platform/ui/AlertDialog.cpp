#include "platform/ui/AlertDialog.h"

#include "platform/system/ModalLoop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Runs the box until it is answered. The end of the session answers it as Escape does: a confirmation with
// its Cancel button, so nothing it guards is done.
void runBox(QMessageBox& box) {
    const ModalLoop loop([&box] {
        if (QAbstractButton* cancel = box.escapeButton())
            cancel->click();
        else
            box.reject();
    });
    box.exec();
}
} // namespace

void DialogAlerts::alert(const QString& message) {
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // An alert may name a file or an error the user wants to copy; the keys stay with the OK button.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setEscapeButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    runBox(box);
}

int DialogAlerts::ask(const QString& message, const QString& explanation, const QStringList& buttons,
                      int defaultButton) {
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(explanation);
    QList<QAbstractButton*> made;
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* b = box.addButton(buttons[i], QMessageBox::ActionRole);
        made << b;
        if (i == defaultButton) box.setDefaultButton(b);
    }
    // A confirmation's other button is its Cancel: Escape and the close box choose it, Return the default.
    if (made.size() == 2 && (defaultButton == 0 || defaultButton == 1))
        box.setEscapeButton(made[1 - defaultButton]);
    runBox(box);
    const int chosen = static_cast<int>(made.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : defaultButton;
}
