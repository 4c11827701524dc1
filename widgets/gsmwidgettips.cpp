/*
 * Shows tips one at a time as a rolling panel. A request, possibly from another thread, is
 * re-emitted as sigShowTips and reaches slotShowTips on the widget's thread. The queue decides
 * whether a tip shows at once. A shown tip sets the logo and text, centres the widget, rolls down
 * if the widget is hidden and starts its timer. The timeout rolls the panel away, and the end of
 * that animation hides the widget and presents the next tip the queue hands back.
 */
#include "widgets/gsmwidgettips.h"

#include "widgets/mainwindowlookup.h"

#include <QLabel>
#include <QPropertyAnimation>

GSMWidgetTips::GSMWidgetTips(QWidget *parent)
    : QWidget(parent)
    , mCentreOn(parent)
{
    registerTipsModelMetaType();
    buildForm();

    const QRect shown(0, 0, kWidth, kHeight);
    mShowAnimation = new QPropertyAnimation(mMainWidget, "geometry", this);
    mShowAnimation->setObjectName(QStringLiteral("mShowAnimation"));
    mShowAnimation->setDuration(kAnimationMsec);
    // Rolls down: the inner panel grows from zero height at the top edge to its full size.
    mShowAnimation->setStartValue(QRect(0, 0, kWidth, 0));
    mShowAnimation->setEndValue(shown);

    mHideAnimation = new QPropertyAnimation(mMainWidget, "geometry", this);
    mHideAnimation->setObjectName(QStringLiteral("mHideAnimation"));
    mHideAnimation->setDuration(kAnimationMsec);
    mHideAnimation->setStartValue(shown);
    // Rolls away: the top edge moves down to the bottom while the height shrinks to zero.
    mHideAnimation->setEndValue(QRect(0, kHeight, kWidth, 0));

    connect(mHideAnimation, &QPropertyAnimation::finished, this,
            &GSMWidgetTips::on_closedAnimation);
    connect(&mTimer, &QTimer::timeout, this, &GSMWidgetTips::slot_timeout);
    // Auto connection: an emit from another thread is queued to this object's thread, where the
    // slot runs.
    connect(this, &GSMWidgetTips::sigShowTips, this, &GSMWidgetTips::slotShowTips);
    hide();
}

GSMWidgetTips::~GSMWidgetTips() = default;

void GSMWidgetTips::buildForm()
{
    setObjectName(QStringLiteral("mTipsWidget"));
    setWindowTitle(tr("Form"));
    resize(kWidth, kHeight);
    setStyleSheet(QString());

    mMainWidget = new QWidget(this);
    mMainWidget->setObjectName(QStringLiteral("mMainWidget"));
    mMainWidget->setGeometry(0, 0, kWidth, kHeight);
    mMainWidget->setStyleSheet(
        QStringLiteral("background-color: rgba(9, 32, 37, 89%);\nborder-radius: 4px;;"));

    mLogo = new QLabel(mMainWidget);
    mLogo->setObjectName(QStringLiteral("mLogo"));
    mLogo->setGeometry(68, 20, 30, 30);

    mTitle = new QLabel(mMainWidget);
    mTitle->setObjectName(QStringLiteral("mTitle"));
    mTitle->setGeometry(7, 66, 149, 16);
    mTitle->setStyleSheet(QStringLiteral("color: #68aeb4;\nfont-size: 14px;\n"
                                         "font-family: \"Source Han Sans CN\";"));
    mTitle->setAlignment(Qt::AlignCenter);
    mTitle->setText(tr("显示消息"));
}

void GSMWidgetTips::showTips(const QString &msg, GSMDialogTipsType type, int msec)
{
    emit sigShowTips(msg, type, msec);
}

QString GSMWidgetTips::logoStyleSheet(GSMDialogTipsType type)
{
    QString picture;
    switch (type) {
    case GSMDialogTipsFail:
        picture = QStringLiteral(":/logo_fail.png");
        break;
    case GSMDialogTipsInfo:
        picture = QStringLiteral(":/2.png");
        break;
    default:
        picture = QStringLiteral(":/logo_success.png");
        break;
    }
    return QStringLiteral("background-color: transparent;border-image: url(%1);"
                          "border-radius: 2px;")
        .arg(picture);
}

void GSMWidgetTips::slotShowTips(const QString &msg, GSMDialogTipsType type, int msec)
{
    slotShowTipsByModel(TipsModel{msg, type, msec});
}

void GSMWidgetTips::slotShowTipsByModel(const TipsModel &model)
{
    // Presents only when the queue answers true. Otherwise the tip waits until finishCurrent hands
    // it over.
    if (mQueue.offer(model))
        present(model);
}

void GSMWidgetTips::present(const TipsModel &model)
{
    mCurrent = model;
    updateTipsContent();
    centreOnMainWindow();
    showTipByAnimation();
    mTimer.start(model.msec);
}

void GSMWidgetTips::slot_timeout()
{
    // Stopped here, so each start in present gives one timeout.
    mTimer.stop();
    hideTipByAnimation();
}

void GSMWidgetTips::on_closedAnimation()
{
    hide();
    // The widget is hidden first, so showTipByAnimation finds it hidden for the next tip and rolls
    // down again.
    if (const std::optional<TipsModel> next = mQueue.finishCurrent())
        present(*next);
}

void GSMWidgetTips::showTipByAnimation()
{
    // When the widget is already visible only its content changes; the roll-down plays only from
    // hidden.
    if (isHidden()) {
        show();
        raise();
        mShowAnimation->start();
    }
}

void GSMWidgetTips::hideTipByAnimation()
{
    mHideAnimation->start();
}

void GSMWidgetTips::updateTipsContent()
{
    mLogo->setStyleSheet(logoStyleSheet(mCurrent.type));
    mTitle->setText(mCurrent.msg);
}

void GSMWidgetTips::centreOnMainWindow()
{
    // Keeps what the call answers as the target for later tips.
    mCentreOn = ::moveToMainWindowCenter(this, mCentreOn);
}
