/*
 * Builds the centre dialog a controller asks for and shows it. openShareDialog maps the kind to a
 * concrete dialog class through makeDialog, parents the dialog to the top-level main window and
 * shows it without waiting. registerCentreDialogPresenter hands a new presenter, owned by the
 * given QObject, to the ShareDialogsCtl singleton.
 */
#include "pages/sharedialogs/centredialogpresenter.h"

#include "vocabulary/logging.h"
#include "pages/sharedialogs/gsmdialoginfo.h"
#include "pages/sharedialogs/gsmdialogoledpreview.h"
#include "pages/sharedialogs/gsmdialogshare.h"
#include "pages/sharedialogs/gsmdialogsmart.h"
#include "widgets/mainwindowlookup.h"

#include <QMainWindow>

CentreDialogPresenter::CentreDialogPresenter(QObject *parent)
    : QObject(parent)
{
}

GSMDialogBase *CentreDialogPresenter::makeDialog(ShareDialogKind kind, const TransferModel &item,
                                                 QWidget *parent)
{
    // Each kind maps to one class. The smart kinds get subclasses of the configuration share and
    // info dialogs, and each picture kind has a second variant for the other screen size.
    switch (kind) {
    case ShareDialogKind::ConfigShare:
        return new GSMDialogTraditionShare(item, parent);
    case ShareDialogKind::SmartConfigShare:
        return new GSMDialogSmartShared(item, parent);
    case ShareDialogKind::ConfigInfo:
        return new GSMDialogTraditionInfo(item, parent);
    case ShareDialogKind::SmartConfigInfo:
        return new GSMDialogSmartInfo(item, parent);
    case ShareDialogKind::MacroShare:
        return new GSMDialogMacroShared(item, parent);
    case ShareDialogKind::MacroInfo:
        return new GSMDialogMacroInfo(item, parent);
    case ShareDialogKind::PictureShare:
        return new GSMDialogOLEDShared(item, parent);
    case ShareDialogKind::PictureShare2:
        return new GSMDialogOLEDShared2(item, parent);
    case ShareDialogKind::PicturePreview:
        return new GSMDialogOLEDPreview(item, parent);
    case ShareDialogKind::PicturePreview2:
        return new GSMDialogOLEDPreview2(item, parent);
    }
    // Reached only for a value that matches no enumerator, for example an int cast to
    // ShareDialogKind, so callers must handle nullptr.
    return nullptr;
}

void CentreDialogPresenter::openShareDialog(ShareDialogKind kind, const TransferModel &item)
{
    GSMDialogBase *dialog = makeDialog(kind, item, getTopLevelMainWindow());
    if (!dialog) {
        qCWarning(lcUi) << "no centre dialog of kind" << int(kind);
        return;
    }
    // The dialog is shown with show() rather than exec(), so openShareDialog returns at once while
    // the modality still blocks input to every other window.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

bool registerCentreDialogPresenter(QObject *owner)
{
    return ShareDialogsCtl::instance()->setPresenter(new CentreDialogPresenter(owner));
}
