#pragma once
#include "platform/system/Services.h"

// The real alert: a modal message box with the caution icon and plain text.
class DialogAlerts : public AlertPresenter {
public:
    void alert(const QString& message) override;
    int ask(const QString& message, const QString& explanation, const QStringList& buttons,
            int defaultButton) override;
};
