/*
 * Forwards each step to the singleton controller of the item's kind or to the centre's dialogs,
 * adding nothing of its own. The configuration, macro and picture controllers are reached through
 * their instance calls, the warning dialog through its own. Results pass through unchanged; only
 * the configuration download returns one.
 */
#include "pages/sharedcentre/sharedcentreroutes.h"

#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "config/mouseoledcontrol.h"
#include "pages/sharedialogs/gsmdialoginfo.h"
#include "widgets/gsmdialogwarning.h"

namespace SharedCentreRoutes {

void showConfigDetail(const TransferModel &item)
{
    MouseConfigControl::instance()->showTraditionConfigInfoDialog(item);
}

void showMacroDetail(const TransferModel &item)
{
    MouseMacroControl::instance()->showMacroInfoDialog(item);
}

void showPicturePreview(const TransferModel &item)
{
    MouseOLEDControl::instance()->showOLEDPreviewDialog(item);
}

bool downloadConfigUnlessNameTaken(const TransferModel &item)
{
    return MouseConfigControl::instance()->downloadSharedConfigUnlessNameTaken(item, QString());
}

void downloadMacro(const TransferModel &item)
{
    MouseMacroControl::instance()->downloadSharedMacro(item);
}

void downloadPicture(const TransferModel &item)
{
    MouseOLEDControl::instance()->saveSharedOLEDToCurrentConfig(item);
}

void askNewNameAndDownload(const TransferModel &item, QWidget *parent)
{
    // The dialog downloads under the name the user settles on, or nothing.
    GSMDialogConfigDownload dialog(item, parent);
    // The dialog lives on the stack, and exec blocks until the user closes it.
    dialog.exec();
}

void shareConfig(const TransferModel &item)
{
    MouseConfigControl::instance()->shareConfig(item);
}

void sharePicture(const TransferModel &item)
{
    MouseOLEDControl::instance()->shareOLEDPicture(item);
}

void confirm(const QString &title, const QString &text, std::function<void()> onOk,
             std::function<void()> onCancel)
{
    // The callbacks are moved into the dialog, which calls whichever fits the answer.
    GSMDialogWarning::instance()->showWarning(title, text, std::move(onOk), std::move(onCancel));
}

} // namespace SharedCentreRoutes
