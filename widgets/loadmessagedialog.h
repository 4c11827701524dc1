#pragma once

// The loading overlay: a 70 % black veil over the whole main window with a
// picture that turns in quarter steps while the device worker writes to the
// mouse or the cloud page transfers files. A stop is delayed until the
// current turn is complete, so short operations still show one whole turn.
// With the main window as parent it is a child widget lying over it (the
// owner moves it to 0, 0). Main thread only; workers reach its slots through
// queued connections.
//
// Timing: a turn is (minimum turn + 1) ticks of 180 ms. The minimum turn is
// one value shared by all overlays of the process: 3 normally (four quarter
// steps, 720 ms), 10 for startLoadingForAWhile (eleven steps, about 2 s). The
// timer runs only while the overlay is shown: hidden with its window (the
// main window in the tray), it pauses and goes on when shown again.
//
// Operations. The device worker and the personal centre may both be busy at
// once (a backup while a write to the mouse runs); each announces its
// operation with beginOperation() and its end with endOperation(). The
// overlay starts with the first running operation and its stop is asked for
// only when the last one ends; no stop hides it while one still runs. An end
// without a running operation is ignored.

#include <QDialog>
#include <QPixmap>
#include <QTimer>

class QLabel;

class LoadMessageDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kTickMsec = 180;
    static constexpr int kNormalMinimumTurn = 3;
    static constexpr int kLongMinimumTurn = 10;

    // Builds the form and starts turning (the owner stops it at once, so
    // the first turn is shown over the new window).
    explicit LoadMessageDialog(QWidget *parent = nullptr);

    int turnCount() const { return m_turnCount; }
    bool isStopPending() const { return m_stopPending; }
    bool isTurning() const { return m_timer.isActive(); }
    static int minimumTurn() { return s_minimumTurn; }
    // The label that shows the turning picture.
    QLabel *pictureLabel() const { return m_label; }
    // The operations announced and not ended yet.
    int runningOperations() const { return m_operations; }

public slots:
    void slot_StartLoadingDialog();
    void slot_StopLoadingDialog();
    // Shows one long turn (about 2 s) and hides by itself; a normal stop
    // meanwhile shortens it to the end of the current four-step turn.
    void startLoadingForAWhile();
    void beginOperation();
    void endOperation();
    // One tick: carries out a pending stop at the end of a turn, then draws
    // the next quarter step.
    void transform();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildForm();

    QLabel *m_label = nullptr;
    QTimer m_timer;
    QPixmap m_picture;
    int m_turnCount = 0;
    bool m_stopPending = false;
    bool m_pausedWhileHidden = false;
    int m_operations = 0;

    // Written on the main thread only.
    static inline int s_minimumTurn = kNormalMinimumTurn;
};
