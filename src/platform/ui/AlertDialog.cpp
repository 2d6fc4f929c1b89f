#include "platform/ui/AlertDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void DialogAlerts::alert(const QString& message) {
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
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
    box.exec();
    const int chosen = static_cast<int>(made.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : defaultButton;
}
