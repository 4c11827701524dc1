#pragma once

// The firmware update dialog. With the main window as parent it is a
// frameless child that covers the whole window; the main window runs it
// modally (exec) and wires it (Part of the main window's table, and
// connectUpdateDialogToDevice in pages/pagedevicewiring.h).
//
// The update takes one of three routes by the chosen model's line:
// - the receiver-and-cable line: the device worker writes "Nuc123.bin"
//   (sig_UpdateFirmwareZemko) and closes the dialog on success;
// - the K516 line: the burner runs as a child process in the burner's work
//   folder while the main window is hidden; afterwards the device worker
//   writes the chosen model's product id (sig_WriteProductId, answered by
//   slot_ProductIdWritten), the window comes back, the mouse is looked for
//   again and the dialog closes;
// - the second brand's line: after the update notes the updater is started
//   detached and the dialog closes itself after a countdown.
// Nothing here waits: the burner's end, the product-id write's answer and
// the countdown arrive through the event loop. While the upgrade button is
// locked (an update runs) Escape does not close the dialog, and a running
// burner is never ended. Main thread only.
//
// The product id of the device that is present comes from the
// configuration controller when the dialog is made, and the dialog never
// changes it there: the id a chosen tile stands for is the dialog's own and
// is only what the burner route writes. When the present device is a boot
// device (the receiver-and-cable line's boot loader, or the second brand's
// boot device of the KR610 line), the tiles are the models of the line it
// takes and only that line's route runs: no other line's update is ever
// started for it.

#include "common/windowstypes.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QProcess>

class MouseWidget;
class ProgramRun;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

class UpdateMouseDialog : public QDialog
{
    Q_OBJECT

public:
    // The countdown of the second brand's route.
    static constexpr int kCountdownSeconds = 20;
    static constexpr int kTickMs = 1000;
    static constexpr int kCloseMs = 20000;

    explicit UpdateMouseDialog(QWidget *parent = nullptr);
    ~UpdateMouseDialog() override;

    void setUpdateState(bool isChangeable, bool isLocalUpdateState);
    // Chooses the model and switches the tile row to it.
    void switchMouseType(int mouseType);
    // Chooses the model; false (and nothing changed) for type 0.
    bool setCurrentMouseType(int mouseType);
    // Shows "0.0." + version; version 3 on the KR610 starts its update.
    void setFirmwareVersion(QString version);

    // Tests: shorter countdown timers (the texts still count seconds).
    void setCountdownIntervals(int tickMs, int closeMs);

    int mouseType() const { return m_mouseType; }
    // The product id the chosen model stands for (written after the burner).
    quint16 productId() const { return m_productId; }
    // The product id of the device present when the dialog was made, as the
    // configuration controller holds it.
    quint16 openProductId() const { return m_openProductId; }
    // Whether that device is a boot device (bootDeviceLine in the model
    // table names the line whose models it takes).
    bool isForBootDevice() const;
    int shownPosition() const { return m_shownPosition; }
    bool isChangeable() const { return m_isChangeable; }
    bool isLocalUpdateState() const { return m_isLocalUpdateState; }
    const QList<MouseWidget *> &tiles() const { return m_tiles; }
    // The tiles in the row, left to right.
    QList<MouseWidget *> rowTiles() const;
    bool isBurnerRunning() const;
    QPushButton *updateButton() const { return m_updateButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *versionLabel() const { return m_versionLabel; }

signals:
    void sig_ShowWarningDialog(int);
    void sig_UpdateFirmwareZemko(QString, QString mouseType);
    void sig_IsHideMainWindow(bool);
    void sig_ReloadMouse();
    // The chosen model's product id for the mouse the burner left; the
    // device worker answers with slot_ProductIdWritten.
    void sig_WriteProductId(USHORT productId);

private slots:
    void on_updateFirmwareButton_clicked();
    void slot_OtherMouseBeGray(int mouseType);
    void on_closeButton_clicked();
    void slot_shortTimeOut();
    void slot_longTimeOut();
    void on_MoustToLeftButton_clicked();
    void on_MoustToRightButton_clicked();

public slots:
    void slot_UpdateFirmware();
    void slot_UpdateButtonEnable();
    void slot_runUpdateExe();
    void slot_tesselProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    // The device worker's answer to sig_WriteProductId.
    void slot_ProductIdWritten(bool ok);

protected:
    // Escape while an update runs does nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Where the tile row's positions lead: position p shows the tile of
    // entry (p - firstTilePosition) mod positionCount, none past the tiles.
    struct TileRowLayout
    {
        int positionCount;
        int firstTilePosition;
        int shownAtStart;            // the shown position after construction
        bool positionIsMouseType;    // a chosen model is shown at its type number
    };

    void buildForm();
    void buildTileRow();
    QLabel *addBottomLabel(const char *name, const QRect &geometry);
    void addTile(int mouseType);
    MouseWidget *tileAt(int position) const;
    void removeAllWidgeetInHorizontalLayout(int position);
    void setWidgetInHorizontalLayout(int position);
    void setMousePid(int mouseType);
    void lockUpdateButton();
    void startCountdown();
    void stopCountdown();
    void sendButtonEvent(const QString &action);

    // The three routes and the burner's end (updatemousedialog_routes.cpp).
    void runReceiverLineUpdate();
    void runBurner();
    void runSecondBrandUpdater();
    void burnerEnded(bool started, int exitCode);
    void finishBurnerRoute();

    int m_mouseType = 0;
    quint16 m_productId = 0;
    quint16 m_openProductId = 0;
    TileRowLayout m_layout{};
    int m_shownPosition = 9;
    bool m_isLocalUpdateState = true;
    bool m_isChangeable = false;
    int m_countdown = kCountdownSeconds;
    bool m_waitingForProductId = false;
    QList<MouseWidget *> m_tiles;
    QTimer *m_tickTimer = nullptr;
    QTimer *m_closeTimer = nullptr;
    QPointer<ProgramRun> m_burner;

    QWidget *m_rowWidget = nullptr;
    QHBoxLayout *m_row = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_closeWidgetLabel = nullptr;
    QLabel *m_warningLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
};
