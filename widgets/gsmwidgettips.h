#pragma once

// The toast widget of the main window: a small rounded panel with a logo and
// one line of text rolls down in the middle of the window, stays for the
// tip's time and rolls away. Tips that arrive meanwhile wait (TipsQueue).
// It is the TipsPresenter that the main window registers with GSMTipsCtl.

#include "common/gsmtipsctl.h"
#include "widgets/tipsqueue.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;

class GSMWidgetTips : public QWidget, public TipsPresenter
{
    Q_OBJECT
    Q_INTERFACES(TipsPresenter)

public:
    static constexpr int kWidth = 165;
    static constexpr int kHeight = 110;
    static constexpr int kAnimationMsec = 200;

    // Centres on parent when there is one, else on the application's main
    // window. Starts hidden.
    explicit GSMWidgetTips(QWidget *parent = nullptr);
    ~GSMWidgetTips() override;

    // Asks for a tip; may be called from any thread (the request reaches
    // the widget's thread through sigShowTips).
    void showTips(const QString &msg, GSMDialogTipsType type, int msec) override;

    // The style sheet of the logo for a kind of tip.
    static QString logoStyleSheet(GSMDialogTipsType type);

    // The tip shown last, and the tips waiting after it.
    TipsModel currentTip() const { return mCurrent; }
    QVector<TipsModel> waitingTips() const { return mQueue.waiting(); }

signals:
    void sigShowTips(const QString &msg, GSMDialogTipsType type, int msec);

protected slots:
    void slotShowTips(const QString &msg, GSMDialogTipsType type, int msec);
    void slotShowTipsByModel(const TipsModel &model);
    void slot_timeout();
    void on_closedAnimation();
    void showTipByAnimation();
    void hideTipByAnimation();

private:
    void buildForm();
    void present(const TipsModel &model);
    void updateTipsContent();
    void centreOnMainWindow();

    QWidget *mMainWidget = nullptr;
    QLabel *mLogo = nullptr;
    QLabel *mTitle = nullptr;
    QTimer mTimer;
    TipsQueue mQueue;
    QPointer<QWidget> mCentreOn;
    TipsModel mCurrent;
    QPropertyAnimation *mShowAnimation = nullptr;
    QPropertyAnimation *mHideAnimation = nullptr;
};
