#pragma once

// The hook through which the configuration, macro and picture controllers
// (core, no widgets) open the dialogs of the shared-configuration centre.
// The user interface registers the object that makes the dialogs (a
// ShareDialogPresenter) with setPresenter() at start; tests register their
// own (tests/support/recordingsharedialogs.h). The holder keeps only a
// guarded pointer to it, so a request that arrives after the presenter is
// gone only logs.
//
// Threads: openDialog() may be called on any thread. On the main thread the
// presenter is called at once; from another thread the request is queued to
// the main thread and the presenter is looked up only when it runs there.
// The presenter is called on the main thread only.

#include "vocabulary/transfermodel.h"

#include <QObject>
#include <QPointer>

// Which dialog to open. The names in the comments are the UI's classes.
enum class ShareDialogKind : int {
    ConfigShare,        // GSMDialogTraditionShare: share a local configuration
    SmartConfigShare,   // GSMDialogSmartShared
    ConfigInfo,         // GSMDialogTraditionInfo: details and download
    SmartConfigInfo,    // GSMDialogSmartInfo
    MacroShare,         // GSMDialogMacroShared
    MacroInfo,          // GSMDialogMacroInfo: details and download
    PictureShare,       // GSMDialogOLEDShared: a KR740's screen picture
    PictureShare2,      // GSMDialogOLEDShared2: any other model's
    PicturePreview,     // GSMDialogOLEDPreview: an item made for the KR740
    PicturePreview2,    // GSMDialogOLEDPreview2: any other item
};

// What the user interface implements to open the dialogs.
class ShareDialogPresenter
{
public:
    virtual ~ShareDialogPresenter() = default;
    // Makes the dialog of that kind with new, parented to the main window
    // (getTopLevelMainWindow()), with the item; shows it application-modal
    // and returns without waiting. The dialog deletes itself when it closes
    // (GSMDialogBase::closeDialog). Main thread only.
    virtual void openShareDialog(ShareDialogKind kind, const TransferModel &item) = 0;
};

#define ShareDialogPresenter_iid "org.tesseldriver.ShareDialogPresenter"
Q_DECLARE_INTERFACE(ShareDialogPresenter, ShareDialogPresenter_iid)

class ShareDialogsCtl
{
public:
    // The process-wide holder; may be reached from any thread.
    static ShareDialogsCtl *instance();

    // Registers the object that opens the dialogs (it must implement
    // ShareDialogPresenter); nullptr unregisters. Main thread only. False
    // when the object does not implement the interface or the call is not
    // on the main thread.
    bool setPresenter(QObject *presenter);
    // The registered presenter, or nullptr once it has been destroyed.
    // Main thread only.
    QObject *presenter() const;

    // Opens a dialog (see the class comment for threads). Without a
    // presenter it only logs "no dialog presenter" with the kind.
    void openDialog(ShareDialogKind kind, const TransferModel &item);

    // Forgets the presenter. For tests, between cases.
    void reset();

private:
    ShareDialogsCtl() = default;
    void deliver(ShareDialogKind kind, const TransferModel &item);

    // Touched on the main thread only.
    QPointer<QObject> m_presenter;
};
