/*
 * Imposes the finished booklet four pages to a sheet and hands the sheets to the print output. An
 * imposition failure is logged with its reason but shown to the user only as the
 * unreadable-booklet alert.
 */
#include "platform/print/FourUp.h"

#include "platform/print/Imposition.h"
#include "platform/print/PrintMessages.h"
#include "platform/print/PrintOutput.h"
#include "platform/system/Services.h"

bool printFourUp(const QByteArray& booklet, int n, const BookletPage& page,
                 const printformat::PrintSettings& settings) {
    QString why;
    const std::optional<QByteArray> sheets = imposition::impose(booklet, n, page, &why);
    if (!sheets) {
        services::systemLog(QStringLiteral("imposing the booklet failed: %1").arg(why));
        showAlert(printmsg::kUnreadableBooklet);
        return false;
    }
    QString error;
    if (!services::printOutput().send(*sheets, settings, &error)) {
        showAlert(error);
        return false;
    }
    return true;
}
