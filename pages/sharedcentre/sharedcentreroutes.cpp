#include "pages/sharedcentre/sharedcentreroutes.h"

#include "shell/gsmdialogwarning.h"

#include "vocabulary/logging.h"

namespace SharedCentreRoutes {

namespace {

// A destination that is not part of the program yet: the item is only
// logged.
void notYetBuilt(const char *step, const TransferModel &item)
{
    qCDebug(lcUi).noquote() << step << "is not part of the program yet:" << item.toString();
}

} // namespace

void showConfigDetail(const TransferModel &item)
{
    notYetBuilt("the configuration detail dialog", item);
}

void showMacroDetail(const TransferModel &item)
{
    notYetBuilt("the macro detail dialog", item);
}

void showPicturePreview(const TransferModel &item)
{
    notYetBuilt("the screen picture preview", item);
}

void downloadConfig(const TransferModel &item, const QString &newName)
{
    notYetBuilt(newName.isEmpty() ? "downloading a configuration" : "downloading a renamed configuration",
                item);
}

void downloadMacro(const TransferModel &item)
{
    notYetBuilt("downloading a macro", item);
}

void downloadPicture(const TransferModel &item)
{
    notYetBuilt("downloading a screen picture", item);
}

void askNewNameAndDownload(const TransferModel &item, QWidget *parent)
{
    Q_UNUSED(parent);
    notYetBuilt("the new-name dialog of a download", item);
}

void shareConfig(const TransferModel &item)
{
    notYetBuilt("sharing a configuration", item);
}

void sharePicture(const TransferModel &item)
{
    notYetBuilt("sharing screen pictures", item);
}

void confirm(const QString &title, const QString &text, std::function<void()> onOk,
             std::function<void()> onCancel)
{
    GSMDialogWarning::instance()->showWarning(title, text, std::move(onOk), std::move(onCancel));
}

} // namespace SharedCentreRoutes
