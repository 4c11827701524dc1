/*
 * Routes requests to open a shared-centre dialog to the one registered presenter, which is kept as
 * a guarded pointer. setPresenter() accepts only objects that implement ShareDialogPresenter, and
 * only on the main thread. openDialog() calls deliver() at once on the main thread, or queues it
 * to the application object from any other thread. deliver() casts the guarded pointer again when
 * it runs, so a vanished presenter only logs.
 */
#include "common/sharedialogsctl.h"

#include "common/mainthread.h"

#include "vocabulary/logging.h"

#include <QCoreApplication>
#include <QDebug>

ShareDialogsCtl *ShareDialogsCtl::instance()
{
    // Holds no thread-bound state, so it may be created on any thread.
    static ShareDialogsCtl holder;
    // A function-local static, so the queued lambda in openDialog() can keep capturing this for
    // the life of the process.
    return &holder;
}

bool ShareDialogsCtl::setPresenter(QObject *presenter)
{
    if (!isMainThread()) {
        qCWarning(lcUi) << "ShareDialogsCtl::setPresenter called off the main thread; ignored";
        return false;
    }
    // nullptr passes this test and unregisters; any non-null object must cast to the interface.
    if (presenter && !qobject_cast<ShareDialogPresenter *>(presenter)) {
        qCWarning(lcUi) << "ShareDialogsCtl::setPresenter: object cannot open dialogs" << presenter;
        return false;
    }
    m_presenter = presenter;
    return true;
}

QObject *ShareDialogsCtl::presenter() const
{
    return m_presenter.data();
}

void ShareDialogsCtl::openDialog(ShareDialogKind kind, const TransferModel &item)
{
    if (isMainThread()) {
        deliver(kind, item);
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    // With no application object there is no event loop to queue to, so the request is dropped
    // with the same log as a missing presenter.
    if (!app) {
        qCWarning(lcUi) << "no dialog presenter for" << int(kind);
        return;
    }
    // Looked up only when the request runs on the main thread, so a
    // presenter destroyed meanwhile is never touched.
    QMetaObject::invokeMethod(
        app, [this, kind, item] { deliver(kind, item); }, Qt::QueuedConnection);
}

void ShareDialogsCtl::reset()
{
    m_presenter.clear();
}

void ShareDialogsCtl::deliver(ShareDialogKind kind, const TransferModel &item)
{
    // The cast yields null both when no presenter was set and when the registered one has been
    // destroyed.
    auto *presenter = qobject_cast<ShareDialogPresenter *>(m_presenter.data());
    if (!presenter) {
        qCWarning(lcUi) << "no dialog presenter for" << int(kind);
        return;
    }
    presenter->openShareDialog(kind, item);
}
