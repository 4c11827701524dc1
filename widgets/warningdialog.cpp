/*
 * The dialog is filled in one of three ways. setWarningType fills the message panel from the
 * warning table: warningEntry gives the layout and answers, and warningTexts gives the texts for
 * the current mouse type. setWarningMessage shows a caller's message with only OK, and
 * showUpdatingPanel switches to the progress panel. m_warningType and m_messagePath record how the
 * dialog was filled. The OK and cancel slots close the dialog, run the entry's answer through
 * runAnswer only for table warnings, and log a usage event named after the button text. SetPid
 * must come before setWarningType, because the pid decides whether the wake-up link shows.
 */
#include "widgets/warningdialog.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/appsettings.h"
#include "common/urlopener.h"
#include "vocabulary/warnings.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "config/staterecords.h"
#include "vocabulary/modelpredicates.h"
#include "widgets/texthelpers.h"
#include "vocabulary/logging.h"

#include <QCheckBox>
#include <QMap>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QtMath>

namespace {

// This is the panel position from setupUi; it is reapplied after the Notes layout resizes the
// panel.
constexpr QPoint kPanelPosition(415, 245);
// The least room between a message's last line and the buttons below it.
constexpr int kButtonClearance = 24;
constexpr QPoint kProgressPanelPosition(375, 344);
// The value of the dialog's usage events.
const QString kEventValue = QStringLiteral("提示");

} // namespace

WarningDialog::WarningDialog(QWidget *parent)
    : QDialog(parent)
{
    m_ui.setupUi(this);
    // The frameless flag removes the title bar, so only the veil and the panels show.
    setWindowFlags(Qt::FramelessWindowHint);
    // Everything stays hidden until a fill method shows what its case needs.
    m_ui.WarningWidget->hide();
    m_ui.UpdateWidget->hide();
    m_ui.WakeUpMouseFailePushButton->hide();
    m_ui.SupportButton->hide();
    m_ui.NoLongerRemindCheckBox->hide();
    m_ui.WarningTextEdit->setReadOnly(true);
    m_ui.WarningTextEdit->setAlignment(Qt::AlignHCenter);
    setButtonTextElided(m_ui.WakeUpMouseFailePushButton, tr("唤醒失败?点我解决"), 1.2);
    setCheckBoxText(m_ui.NoLongerRemindCheckBox, tr("不再提示"));
}

WarningDialog::~WarningDialog() = default;

void WarningDialog::SetPid(const USHORT &pid)
{
    // setWarningType tests this pid to decide whether to offer the wake-up link.
    m_pid = pid;
    qCDebug(lcUi) << "SetPid" << pid;
}

void WarningDialog::setDownloadUrl(const QString &url)
{
    m_downloadUrl = url;
}

int WarningDialog::currentMouseType() const
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    // MouseTypeNone is used when no configuration controller instance exists.
    return control ? control->getMouseType() : MouseTypeNone;
}

void WarningDialog::showMessagePanel()
{
    m_ui.WarningWidget->show();
    m_ui.WarningWidget->move(kPanelPosition);
}

void WarningDialog::showOkButtonOnly()
{
    // The OK button is centred alone: 125 + 120/2 = 185, half of the panel width.
    m_ui.OkButton->move(125, 135);
    m_ui.Cancle_Button->hide();
}

void WarningDialog::setWarningType(int warningType)
{
    showMessagePanel();
    m_warningType = warningType;
    // Clearing this flag lets the OK and cancel slots run the table's answers.
    m_messagePath = false;
    const WarningEntry entry = warningEntry(warningType);
    const WarningTexts texts = warningTexts(warningType, currentMouseType());
    setButtonTextElided(m_ui.OkButton, texts.okText, 1.0);
    setButtonTextElided(m_ui.Cancle_Button, texts.cancelText, 1.0);
    // The texts are set first, so the layout only positions and shows widgets.
    applyLayout(entry.layout);
    if (warningType == WarningNewSoftware)
        m_ui.NoLongerRemindCheckBox->show();
    // The link needs both this warning type and a receiver pid.
    if (warningType == WarningReadOrWrite && isReceiverProductId(m_pid))
        m_ui.WakeUpMouseFailePushButton->show();
    qCDebug(lcUi) << "WarningDialog" << texts.title;
    setLabelTextElided(m_ui.Title_Label, texts.title);
    setTextEdit(m_ui.WarningTextEdit, texts.message);
    // Notes left-aligns every block, since the edit is centred by default. It skips fitMessage
    // because its OK button at y 215 already lies below the edit's bottom edge at 30 + 170 = 200.
    if (entry.layout == WarningLayout::Notes) {
        QTextCursor all(m_ui.WarningTextEdit->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat left;
        left.setAlignment(Qt::AlignLeft);
        all.mergeBlockFormat(left);
    } else {
        fitMessage();
    }
}

void WarningDialog::fitMessage()
{
    QTextEdit *message = m_ui.WarningTextEdit;
    balanceTextEditLines(message);
    // The buttons under the message keep clear of its last line.
    const QTextDocument *document = message->document();
    // The root frame's bottom margin is removed, so the clearance is measured from the last line
    // of text.
    const qreal textHeight = document->size().height() - document->rootFrame()->frameFormat().bottomMargin();
    // Example: with the edit at y 84, frame width 0 (NoFrame) and a text height of 40.2, lowest is
    // 84 + 0 + 41 + 24 = 149, so OK moves from 143 to 149. Buttons only ever move down.
    const int lowest = message->y() + message->frameWidth() + qCeil(textHeight) + kButtonClearance;
    for (QPushButton *button : {m_ui.Cancle_Button, m_ui.OkButton, m_ui.SupportButton}) {
        // isHidden is used instead of isVisible because isVisible would be false for every child
        // before the dialog itself is shown.
        if (!button->isHidden() && button->y() < lowest)
            button->move(button->x(), lowest);
    }
}

void WarningDialog::applyLayout(WarningLayout layout)
{
    switch (layout) {
    case WarningLayout::TwoButtons:
        // TwoButtons keeps the positions the buttons already have.
        break;
    case WarningLayout::OkOnly:
        showOkButtonOnly();
        break;
    case WarningLayout::WakeUpHelp:
        // Cancel is shown again in case an earlier fill in this dialog hid it.
        m_ui.Cancle_Button->show();
        m_ui.Cancle_Button->move(62, 163);
        m_ui.OkButton->move(189, 163);
        m_ui.WakeUpMouseFailePushButton->hide();
        break;
    case WarningLayout::Notes:
        m_ui.Title_Label->hide();
        m_ui.WarningTextEdit->move(25, 30);
        m_ui.WarningTextEdit->resize(280, 170);
        // The panel grows to 330 x 300 and is placed again at the shared position.
        m_ui.WarningWidget->resize(330, 300);
        m_ui.WarningWidget->move(kPanelPosition);
        m_ui.OkButton->move(125, 215);
        m_ui.Cancle_Button->hide();
        break;
    case WarningLayout::Support:
        m_ui.OkButton->hide();
        m_ui.Cancle_Button->hide();
        m_ui.SupportButton->show();
        // The support button is 120 wide, so x 125 centres it just as it does OK.
        m_ui.SupportButton->move(125, 135);
        break;
    }
}

void WarningDialog::setWarningMessage(int warningType, QString message)
{
    qCDebug(lcUi) << "setWarningMessage" << message;
    showMessagePanel();
    m_warningType = warningType;
    // On this path OK only closes the dialog and logs the event; no answer runs.
    m_messagePath = true;
    showOkButtonOnly();
    setLabelTextElided(m_ui.Title_Label, messagePathTitle(warningType));
    setTextEdit(m_ui.WarningTextEdit, messagePathText(message));
    fitMessage();
}

void WarningDialog::showUpdatingPanel(int warningType)
{
    // The panel has no buttons, so no answer follows from the number.
    m_warningType = warningType;
    m_ui.WarningWidget->hide();
    // Word wrap is turned on only for the running update.
    if (warningType == WarningUpdateRunning)
        m_ui.updatingLabel->setWordWrap(true);
    // Other types keep the label's earlier text.
    if (warningType == WarningFirmwareDownloading || warningType == WarningUpdateRunning)
        setLabelTextElided(m_ui.updatingLabel, progressPanelText(warningType));
    m_ui.UpdateWidget->show();
    m_ui.UpdateWidget->move(kProgressPanelPosition);
}

void WarningDialog::on_OkButton_clicked()
{
    // The dialog closes before the answer's signal is emitted.
    close();
    if (!m_messagePath)
        runAnswer(warningEntry(m_warningType).ok);
    sendEventMessageToGA(m_ui.OkButton->text());
}

void WarningDialog::on_Cancle_Button_clicked()
{
    close();
    if (!m_messagePath)
        runAnswer(warningEntry(m_warningType).cancel);
    sendEventMessageToGA(m_ui.Cancle_Button->text());
}

void WarningDialog::on_SupportButton_clicked()
{
    sendEventMessageToGA(m_ui.SupportButton->text());
    // The dialog stays open after the support site is opened.
    UrlOpener::openWebAddress(AppSettings::current().webSiteUrl, "the web site");
}

void WarningDialog::on_WakeUpMouseFailePushButton_clicked()
{
    sendUIEventToGA(QStringLiteral("唤醒失败?点我解决") + AnalyticsEventNames::ButtonSuffix,
                    AnalyticsEventNames::WarningPrefix, kEventValue);
    // The same dialog is refilled in place with the wake-up-failed warning.
    setWarningType(WarningWakeUpFailed);
}

void WarningDialog::sendEventMessageToGA(const QString &buttonText)
{
    // The event label includes the title as the label currently shows it.
    sendUIEventToGA(buttonText + AnalyticsEventNames::ButtonSuffix,
                    AnalyticsEventNames::WarningPrefix + m_ui.Title_Label->text(), kEventValue);
}

void WarningDialog::rememberNoLongerRemindWhenTicked()
{
    // Only a ticked box is stored, and a failed store is only logged.
    if (m_ui.NoLongerRemindCheckBox->isChecked() && !setNoLongerRemind())
        qCWarning(lcUi) << "WarningDialog: the no-longer-remind choice could not be stored";
}

void WarningDialog::openDownloadPage()
{
    // The tick is stored first, whichever page opens afterwards.
    rememberNoLongerRemindWhenTicked();
    // The URL given through setDownloadUrl is used only when it is a web address; otherwise the
    // download centre from the settings opens.
    if (isWebAddress(QUrl(m_downloadUrl))) {
        UrlOpener::instance()->openUrl(QUrl(m_downloadUrl));
        return;
    }
    UrlOpener::openWebAddress(AppSettings::current().downloadCentreUrl, "the download centre");
}

void WarningDialog::runAnswer(WarningAnswer answer)
{
    // The answers that only emit a signal without arguments.
    using Signal = void (WarningDialog::*)();
    // The static map is built on the first call. For answers not in it, value() returns a null
    // member pointer, and they fall through to the switch.
    static const QMap<WarningAnswer, Signal> signalOf{
        {WarningAnswer::QuitUser, &WarningDialog::sig_QuitUser},
        {WarningAnswer::UploadConfigs, &WarningDialog::sig_ChangeConfiFileBeforeStartToUploadFile},
        {WarningAnswer::DownloadConfigs, &WarningDialog::sig_StarToDownloadFile},
        {WarningAnswer::UpdateButtonEnable, &WarningDialog::sig_UpdateButtonEnable},
        {WarningAnswer::OpenMouseAgain, &WarningDialog::sig_OpenMouseAgain},
        {WarningAnswer::OpenLoginDialog, &WarningDialog::sig_OpenLoginDialog},
        {WarningAnswer::ExitSoftware, &WarningDialog::sig_exitSoftware},
        {WarningAnswer::GetMouseProfileAgain, &WarningDialog::sig_GetMouseProfileAgain},
        {WarningAnswer::GoToMatchCodePage, &WarningDialog::sig_GoToMatchCodePage},
        {WarningAnswer::DownloadAndUpdateFirmwareNow, &WarningDialog::sig_DownloadAndUpdateFirmwareNow},
        {WarningAnswer::GoToSupportWidget, &WarningDialog::sig_GoToSupportWidget},
        {WarningAnswer::UpdateFirmwareNow, &WarningDialog::sig_UpdateFirmwareNow},
        {WarningAnswer::UpdateFirmwareNowMordai, &WarningDialog::sig_UpdateFirmwareNow_Mordai},
        {WarningAnswer::RestartSoftware, &WarningDialog::sig_RestartSoftware},
    };
    if (const Signal signal = signalOf.value(answer)) {
        emit(this->*signal)();
        return;
    }
    // The mouse type is read once and passed as the third argument of sig_ShowUpdateWidget.
    const int type = currentMouseType();
    switch (answer) {
    case WarningAnswer::SelectDefaultConfig:
        if (MouseConfigControl *control = MouseConfigControl::instance())
            control->selectDefaultConfig();
        else
            qCWarning(lcUi) << "WarningDialog: no configuration controller to reset";
        break;
    case WarningAnswer::OpenDownloadPage:
        openDownloadPage();
        break;
    case WarningAnswer::RememberNoLongerRemind:
        rememberNoLongerRemindWhenTicked();
        break;
    case WarningAnswer::ShowUpdateNow:
        // The three update answers differ only in the second and fourth flags.
        emit sig_ShowUpdateWidget(false, true, type, true);
        break;
    case WarningAnswer::ShowUpdateLater:
        emit sig_ShowUpdateWidget(false, true, type, false);
        break;
    case WarningAnswer::ShowUpdateTooOld:
        emit sig_ShowUpdateWidget(false, false, type, true);
        break;
    case WarningAnswer::KeepMouseProfile:
        qCDebug(lcUi) << "保留";
        emit sig_SaveCurrentProfileFileToConfig();
        break;
    case WarningAnswer::RecoverConfig:
        qCDebug(lcUi) << "不保留";
        emit sig_ConfigRevcover();
        break;
    // Any answer in neither the map nor the switch does nothing.
    default:
        break;
    }
}
