#pragma once

// Answers a warning the way the user does in the main window: the real
// warning dialog for the number, connected by the caller as the main window
// connects it, and a click on its OK or cancel button.

#include "widgets/warningdialog.h"

#include <QPushButton>
#include <QtTest>

#include <functional>

inline void answerWarning(int number, bool ok,
                          const std::function<void(WarningDialog &)> &connectAnswers)
{
    WarningDialog dialog;
    connectAnswers(dialog);
    dialog.setWarningType(number);
    dialog.show();
    QTest::mouseClick(ok ? dialog.form().OkButton : dialog.form().Cancle_Button, Qt::LeftButton);
}
