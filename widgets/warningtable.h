#pragma once

// The warning table: for every warning number the title, the message, the
// texts and places of the dialog's buttons and what each answer does. The
// warning dialog reads it; nothing here touches a widget. Texts are the
// source texts, translated in the context "WarningDialog" by the functions
// that return QStrings.

#include <QString>

// Where the dialog's buttons stand.
enum class WarningLayout {
    TwoButtons, // Cancel at (62, 143), OK at (188, 143), as built
    OkOnly,     // OK at (125, 135), Cancel hidden
    WakeUpHelp, // 33: Cancel (62, 163) and OK (189, 163)
    Notes,      // 41: no title, left-aligned notes in an enlarged panel, OK only
    Support,    // 44: only the web-site button
};

// What the OK or Cancel answer does after the dialog closed.
enum class WarningAnswer {
    None,
    SelectDefaultConfig,     // the configuration controller rebuilds the default
    OpenDownloadPage,        // the no-longer-remind flag when ticked, then the page
    RememberNoLongerRemind,  // the flag when ticked
    QuitUser,
    UploadConfigs,           // sig_ChangeConfiFileBeforeStartToUploadFile
    DownloadConfigs,         // sig_StarToDownloadFile
    UpdateButtonEnable,
    OpenMouseAgain,
    OpenLoginDialog,
    ExitSoftware,
    ShowUpdateNow,           // sig_ShowUpdateWidget(false, true, type, true)
    ShowUpdateLater,         // sig_ShowUpdateWidget(false, true, type, false)
    ShowUpdateTooOld,        // sig_ShowUpdateWidget(false, false, type, true)
    GetMouseProfileAgain,
    GoToMatchCodePage,
    DownloadAndUpdateFirmwareNow,
    GoToSupportWidget,
    KeepMouseProfile,        // logs "保留", sig_SaveCurrentProfileFileToConfig
    RecoverConfig,           // logs "不保留", sig_ConfigRevcover
    UpdateFirmwareNow,
    UpdateFirmwareNowMordai,
    RestartSoftware,
};

struct WarningEntry
{
    int number;
    const char *title;   // source text; nullptr for none
    const char *message; // source text
    const char *okText;  // nullptr: the default "确定"
    const char *cancelText; // nullptr: the default "取消"
    WarningLayout layout;
    WarningAnswer ok;
    WarningAnswer cancel;
};

// The entry of a number. A number outside the table (21, 54, 999, the
// progress-panel numbers) gets an entry with empty texts, both buttons at
// their default texts and answers that only close.
WarningEntry warningEntry(int number);
// Whether the table holds the number.
bool isKnownWarning(int number);

// The translated texts of a number as the dialog shows them. The message of
// 37 depends on the mouse type (13 and 15 have a "CPI" key, the others
// "CPI-").
struct WarningTexts
{
    QString title;
    QString message;
    QString okText;
    QString cancelText;
};
WarningTexts warningTexts(int number, int mouseType);

// The default button texts.
QString defaultOkText();
QString defaultCancelText();

// The message path (error replies with their own text): the title of a
// number (9, 16, 19, 54; empty for any other) and the message as shown
// ("Network Error, please try again later" becomes "网络异常").
QString messagePathTitle(int number);
QString messagePathText(const QString &message);

// The progress panel of 12, 13 and 42: whether a number is one, and its
// text (empty for 42).
bool isProgressPanelWarning(int number);
QString progressPanelText(int number);
