/*
 * Connects the dialog's three assignment signals to the facade's matching slots as queued
 * connections, so each call is queued and runs later in the facade's own thread;
 * sig_ShowWarningDialog is not connected here.
 */
#include "pages/keysetting/keysettingwiring.h"

#include "device/dcdatahandle.h"
#include "pages/keysetting/keysettingdialog.h"

void connectKeySettingDialogToFacade(KeySettingDialog *dialog, DCDataHandle *facade)
{
    QObject::connect(dialog, &KeySettingDialog::sig_ButtonChangeToKey, facade,
                     &DCDataHandle::slot_ChangeButtonToKey, Qt::QueuedConnection);
    QObject::connect(dialog, &KeySettingDialog::sig_WriteSingleMacro, facade,
                     &DCDataHandle::slot_WriteSingleMacro, Qt::QueuedConnection);
    QObject::connect(dialog, &KeySettingDialog::sig_WriteListMacro, facade,
                     &DCDataHandle::slot_WriteListMacro, Qt::QueuedConnection);
}
