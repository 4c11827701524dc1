#pragma once

// The tips service: short notices (toasts) on the main window. Any code, on
// any thread, asks for one with
//     GSMTipsCtl::instance()->showTips(message, GSMDialogTipsFail, 2000);
// The core library has no widgets: the user interface registers the object
// that shows tips (a TipsPresenter, normally the main window's toast widget)
// with setTipsWidget(); tests register their own. The holder keeps only a
// guarded pointer to it, so a tip that arrives after the presenter is gone
// does nothing but log.

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

// The kind of a tip, which chooses its logo. Any value other than 1 and 2
// shows the success logo.
enum GSMDialogTipsType : int {
    GSMDialogTipsSuccess = 0,
    GSMDialogTipsFail = 1,
    GSMDialogTipsInfo = 2, // a neutral notice with a logo of its own
};

Q_DECLARE_METATYPE(GSMDialogTipsType)

// What the user interface implements to show tips. Called on the
// application's main thread only.
class TipsPresenter
{
public:
    virtual ~TipsPresenter() = default;
    virtual void showTips(const QString &msg, GSMDialogTipsType type, int msec) = 0;
};

#define TipsPresenter_iid "org.tesseldriver.TipsPresenter"
Q_DECLARE_INTERFACE(TipsPresenter, TipsPresenter_iid)

class GSMTipsCtl
{
public:
    // The process-wide holder; may be reached from any thread.
    static GSMTipsCtl *instance();

    // Registers the object that shows tips (it must implement TipsPresenter);
    // nullptr unregisters. Main thread only. False when the object does not
    // implement the interface or the call is not on the main thread.
    bool setTipsWidget(QObject *presenter);
    // The registered presenter, or nullptr once it has been destroyed.
    // Main thread only.
    QObject *tipsWidget() const;

    // Shows a tip. On the main thread the presenter is called at once; from
    // any other thread the request is queued to the main thread. Without a
    // presenter (none registered, or destroyed) it only logs
    // "error: mTipsWidget == nullptr". type is a GSMDialogTipsType value.
    void showTips(const QString &msg, int type, int msec);

    // Forgets the presenter. For tests, between cases.
    void reset();

private:
    GSMTipsCtl() = default;
    void deliver(const QString &msg, GSMDialogTipsType type, int msec);

    // Touched on the main thread only.
    QPointer<QObject> mTipsWidget;
};

// GSMDialogTipsType is registered by registerCoreMetaTypes()
// (config/coremetatypes.h).
