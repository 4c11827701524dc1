#pragma once

// Where the centre page and the local configuration list hand an item on:
// the configuration, macro and picture controllers (details, downloads,
// shares) and the centre's dialogs (the new-name dialog of a download, the
// process-wide confirmation). One small function per destination, so the
// pages hold no knowledge of who carries a step out. Main thread only.

#include "vocabulary/transfermodel.h"

#include <functional>

class QWidget;

namespace SharedCentreRoutes {

// The detail dialog of a shared item, by its kind.
void showConfigDetail(const TransferModel &item);
void showMacroDetail(const TransferModel &item);
void showPicturePreview(const TransferModel &item);

// Downloads: a configuration under its own name (false, and nothing sent,
// when a local configuration has that name), a macro, a screen picture into
// the selected configuration.
bool downloadConfigUnlessNameTaken(const TransferModel &item);
void downloadMacro(const TransferModel &item);
void downloadPicture(const TransferModel &item);
// Asks for another name for a configuration whose name exists locally
// (modal; the dialog downloads on OK).
void askNewNameAndDownload(const TransferModel &item, QWidget *parent);

// Shares a local configuration (refused for the default one; asks for a
// log-in when nobody is logged in).
void shareConfig(const TransferModel &item);

// Shares the screen pictures of the local configuration item.localId.
void sharePicture(const TransferModel &item);

// Asks a yes/no question through the process-wide confirmation dialog and
// returns once it is answered.
void confirm(const QString &title, const QString &text, std::function<void()> onOk,
             std::function<void()> onCancel);

} // namespace SharedCentreRoutes
