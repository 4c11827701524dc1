#include "common/gsmtipsctl.h"

#include "vocabulary/logging.h"

#include "common/mainthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

GSMTipsCtl *GSMTipsCtl::instance()
{
    // Holds no thread-bound state, so it may be created on any thread.
    static GSMTipsCtl holder;
    return &holder;
}

bool GSMTipsCtl::setTipsWidget(QObject *presenter)
{
    if (!isMainThread()) {
        qCWarning(lcUi) << "GSMTipsCtl::setTipsWidget called off the main thread; ignored";
        return false;
    }
    if (presenter && !qobject_cast<TipsPresenter *>(presenter)) {
        qCWarning(lcUi) << "GSMTipsCtl::setTipsWidget: object cannot show tips" << presenter;
        return false;
    }
    mTipsWidget = presenter;
    return true;
}

QObject *GSMTipsCtl::tipsWidget() const
{
    return mTipsWidget.data();
}

void GSMTipsCtl::showTips(const QString &msg, int type, int msec)
{
    const auto kind = static_cast<GSMDialogTipsType>(type);
    if (isMainThread()) {
        deliver(msg, kind, msec);
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qCDebug(lcUi) << "error: mTipsWidget == nullptr";
        return;
    }
    // The presenter is looked up only when the request runs on the main
    // thread, so a presenter destroyed meanwhile is never touched.
    QMetaObject::invokeMethod(
        app, [this, msg, kind, msec] { deliver(msg, kind, msec); }, Qt::QueuedConnection);
}

void GSMTipsCtl::reset()
{
    mTipsWidget.clear();
}

void GSMTipsCtl::deliver(const QString &msg, GSMDialogTipsType type, int msec)
{
    auto *presenter = qobject_cast<TipsPresenter *>(mTipsWidget.data());
    if (!presenter) {
        qCDebug(lcUi) << "error: mTipsWidget == nullptr";
        return;
    }
    presenter->showTips(msg, type, msec);
}
