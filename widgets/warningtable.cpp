/*
 * Looks up the fixed warning table and turns an entry into the texts the dialog shows. Every text
 * is stored as an untranslated source string and only translated when a lookup asks for it, so the
 * current translator always decides the language. warningEntry and warningTexts both search kTable
 * by number and fill gaps with defaults. The message-path and progress-panel helpers cover numbers
 * the table does not hold, and they switch on number rather than reading kTable.
 */
#include "widgets/warningtable.h"

#include "vocabulary/warnings.h"
#include "vocabulary/mousetype.h"

#include <QCoreApplication>

namespace {

using L = WarningLayout;
using A = WarningAnswer;

// W only marks a literal for extraction under the context "WarningDialog" and yields the same
// pointer unchanged. translated() must use that same context, or the installed translation is
// never found and the source text is shown instead.
#define W(text) QT_TRANSLATE_NOOP("WarningDialog", text)

// One shared pointer serves three entries: WarningFirmwareVersionLow,
// WarningFirmwareVersionLowLater and WarningFirmwareUpdateOffer. Editing it changes all three.
const char *const kUpdateOldMessage =
    W("您的固件版本过旧,请进行固件升级。升级过程中请勿关闭驱动或拔插鼠标!!!");
const char *const kNewSoftwareMessage = W("当前软件不是最新版本,请到官网下载最新版本");
const char *const kRetryMessage = W("请检查网络后再重试");
const char *const kRetryRestartMessage =
    W("请检查网络后再重试,如果重试多次仍然失败,请重启驱动。");
const char *const kEmptyMacroMessage = W("设置失败，您选中的宏中存在内容为空的宏。");

// Order carries no meaning because lookups compare the number field. If a number were listed
// twice, findEntry would return the earlier entry and the later one would never be used. A nullptr
// button text falls back to the default OK or Cancel text in warningTexts, and a nullptr title, as
// in WarningUpdateNotes, gives an empty title.
const WarningEntry kTable[] = {
    {WarningFactoryReset, W("恢复出厂设置"), W("恢复出厂设置将清空所有设置，您确定要恢复出厂设置吗？"),
     nullptr, nullptr, L::TwoButtons, A::SelectDefaultConfig, A::None},
    {WarningNewSoftware, W("版本更新"), kNewSoftwareMessage, W("官网下载"), W("残忍拒绝"),
     L::TwoButtons, A::OpenDownloadPage, A::RememberNoLongerRemind},
    {WarningUploadConfigs, W("上传全部配置"), W("上传会覆盖云端配置，是否确定上传？"), nullptr,
     nullptr, L::TwoButtons, A::UploadConfigs, A::None},
    {WarningLogOut, W("退出登录"), W("退出登录后参数将无法同步到个人账号，确定要退出吗？"),
     nullptr, nullptr, L::TwoButtons, A::QuitUser, A::None},
    {WarningDownloadCloudConfigs, W("下载云端配置"), W("下载云端配置会覆盖当前配置，是否确定下载？"),
     nullptr, nullptr, L::TwoButtons, A::DownloadConfigs, A::None},
    {WarningRestoreDefaults, W("恢复默认"), W("恢复默认将清空所有设置，您确定要恢复默认吗？"),
     nullptr, nullptr, L::TwoButtons, A::None, A::None},
    {WarningOnlyLeftButton, W("提示"), W("请保留至少一个键为“左键”功能"), nullptr, nullptr,
     L::OkOnly, A::None, A::None},
    {WarningUpdateFailed, W("固件更新失败"),
     W("请重新插拔鼠标USB及重新打开鼠标底部开关后,再次进行固件更新"), nullptr, nullptr,
     L::OkOnly, A::UpdateButtonEnable, A::None},
    {WarningUpdateSucceeded, W("固件更新成功"),
     W("您当前的固件已更新,请点击下方按钮启用鼠标。"), W("启用鼠标"), nullptr, L::OkOnly,
     A::OpenMouseAgain, A::None},
    {WarningFirmwareDownloadFailed, W("下载固件失败"), kRetryMessage, nullptr, nullptr, L::OkOnly,
     A::None, A::None},
    {WarningLogInFirst, W("请登录"), W("您尚未登录！"), W("登录"), nullptr, L::TwoButtons,
     A::OpenLoginDialog, A::None},
    {WarningFirmwareUpToDate, W("固件版本"), W("您的固件已是最新版本"), nullptr, nullptr,
     L::OkOnly, A::None, A::None},
    {WarningTooManyUpdates, W("您的更新频次过多"), W("请重启您的软件后再进行更新"), W("好的"),
     nullptr, L::OkOnly, A::ExitSoftware, A::None},
    {WarningUploadTooLarge, W("无法上传"), W("您的上传文件大于5M,请删除部分宏文件后再重新上传"),
     nullptr, nullptr, L::OkOnly, A::None, A::None},
    {WarningUploadFailed, W("上传失败"), kRetryMessage, nullptr, nullptr, L::OkOnly, A::None,
     A::None},
    {WarningUploadSucceeded, W("上传成功"), W("您当前的配置已成功上传至云端"), nullptr, nullptr,
     L::OkOnly, A::None, A::None},
    {WarningLoginExpired, W("登录超时"), W("您的登录已超时,请重新登录"), W("好的"), nullptr,
     L::OkOnly, A::None, A::None},
    {WarningDownloadFailed, W("下载失败"), kRetryRestartMessage, nullptr, nullptr, L::OkOnly,
     A::None, A::None},
    {WarningMacroDownloadFailed, W("下载宏文件失败"), kRetryRestartMessage, nullptr, nullptr,
     L::OkOnly, A::None, A::None},
    {WarningDownloadSucceeded, W("下载成功"), W("您当前的配置已成功更新"), nullptr, nullptr,
     L::OkOnly, A::None, A::None},
    {WarningMacroDownloadSucceeded, W("下载宏文件成功"), W("您的宏文件已更新"), nullptr, nullptr,
     L::OkOnly, A::None, A::None},
    {WarningNoMouse, W("设备未插入"), W("请插入您的鼠标"), nullptr, nullptr, L::TwoButtons,
     A::None, A::None},
    {WarningFirmwareVersionLow, W("固件升级"), kUpdateOldMessage, nullptr, nullptr, L::OkOnly,
     A::ShowUpdateNow, A::None},
    {WarningFirmwareVersionLowLater, W("固件升级"), kUpdateOldMessage, W("好的"), W("稍后"),
     L::TwoButtons, A::ShowUpdateLater, A::None},
    {WarningMacroFull, W("宏长度已到上限"), W("您当前的宏长度已到达上限,无法继续添加"), nullptr,
     nullptr, L::OkOnly, A::None, A::None},
    {WarningPasswordChanged, W("修改密码成功"), W("您的密码已修改成功,请重新登录"), nullptr,
     nullptr, L::OkOnly, A::QuitUser, A::None},
    {WarningDefaultConfigMissing, W("更改鼠标数据失败"), W("请您重新插拔USB"), W("知道了"), nullptr,
     L::OkOnly, A::None, A::None},
    {WarningPairingSucceeded, W("对码成功"), W("您已对码成功,可正常使用该鼠标"), W("知道了"),
     nullptr, L::OkOnly, A::None, A::None},
    {WarningPairingFailed, W("对码失败"), W("请重新插拔接收器,以及重启驱动后再次进行对码"),
     W("知道了"), nullptr, L::OkOnly, A::ExitSoftware, A::None},
    {WarningReadOrWrite, W("与鼠标通讯失败"),
     W("您当前的鼠标可能处于休眠状态,请重新点击您的鼠标唤醒它"), W("我已唤醒"), nullptr,
     L::OkOnly, A::GetMouseProfileAgain, A::None},
    {WarningWakeUpFailed, W("唤醒失败"),
     W("请判断当前鼠标是否处于已关闭或无电状态,否则请重新配对接收器和鼠标"), W("配对"),
     W("知道了"), L::WakeUpHelp, A::GoToMatchCodePage, A::GetMouseProfileAgain},
    {WarningFirmwareUpdateOffer, W("固件更新"), kUpdateOldMessage, W("好的"), W("稍后"),
     L::TwoButtons, A::DownloadAndUpdateFirmwareNow, A::None},
    {WarningFirmwareOnSupportPage, W("固件更新"), W("您的固件版本过旧,请到支持界面更新您的固件!"),
     W("好的"), W("稍后"), L::TwoButtons, A::GoToSupportWidget, A::None},
    {WarningUpdateSucceededReplug, W("更新成功"), W("恭喜您，固件更新成功,请重新插拔USB后使用"),
     W("我已唤醒"), nullptr, L::OkOnly, A::None, A::None},
    {WarningListMacroWritten, W("宏切换"), W("同时按下后退键和CPI-键,即可进行宏切换!"), W("知道了"),
     nullptr, L::OkOnly, A::None, A::None},
    {WarningMouseDiffers, W("鼠标配置与当前配置数据不一致"),
     W("您鼠标的当前配置与驱动内的所有配置不一致,是否保留当前鼠标内配置"), W("保留"),
     W("不保留"), L::TwoButtons, A::KeepMouseProfile, A::RecoverConfig},
    {WarningConfirmModel, W("固件更新"), W("请确保您选择的鼠标型号正确!"), W("就是它"),
     W("选错了"), L::TwoButtons, A::UpdateFirmwareNow, A::None},
    {WarningUpdateThroughReceiver, W("无线模式无法更新"),
     W("您当前处于无线模式,请连接数据线后再进行固件更新!"), W("好的"), nullptr, L::OkOnly,
     A::None, A::None},
    {WarningUpdateNotes, nullptr,
     W("1.升级过程中不能插拔鼠标或关掉软件,升级完成后请重新插拔鼠标。2.如若更新失败,请重新插拔鼠标后"
       "再次更新。3.如若更新多次失败,请将鼠标插入至另一个USB口进行更新。4.若一直无法更新,请联系客服。"),
     W("我已阅读"), nullptr, L::Notes, A::UpdateFirmwareNowMordai, A::None},
    {WarningMacroNeedsHold, W("无法设置此宏"),
     W("您选中的宏只能在按键按下时播放,当前按键不支持设置此类型的宏。"), W("好的"), nullptr,
     L::OkOnly, A::None, A::None},
    {WarningReceiverPairedElsewhere, W("通讯失败"), W("您的鼠标接收器与鼠标不配对,请与客服联系进行更换！"),
     nullptr, nullptr, L::Support, A::None, A::None},
    {WarningRegistered, W("注册成功"), W("您已成功注册,登录后即可享受云同步功能。"), W("好的"),
     nullptr, L::OkOnly, A::None, A::None},
    {WarningPasswordReset, W("重置密码成功"), W("您已成功重置密码,登录后即可继续享受云同步功能。"),
     W("好的"), nullptr, L::OkOnly, A::None, A::None},
    {WarningRestartDriver, W("重启驱动"),
     W("为了使您能够更好地体验Tessel系列鼠标驱动，请点击下方“重启驱动”的按钮。"), W("重启驱动"),
     nullptr, L::OkOnly, A::RestartSoftware, A::None},
    {WarningFirmwareTooOldForFeature, W("升级固件"),
     W("此功能需要配合最新版的固件才能够使用,请将固件升级到最新版本！！"), W("升级固件"),
     W("暂不升级"), L::TwoButtons, A::ShowUpdateLater, A::None},
    {WarningNothingInCloud, W("下载失败"), W("您尚未上传配置至云端，无法下载同步。"), W("好的"),
     nullptr, L::OkOnly, A::None, A::None},
    {WarningEmptyMacroInList, W("设置失败"), kEmptyMacroMessage, W("好的"), nullptr, L::OkOnly,
     A::None, A::None},
    {WarningEmptyMacroInListToo, W("设置失败"), kEmptyMacroMessage, W("好的"), nullptr, L::OkOnly,
     A::None, A::None},
    {WarningNewSoftwareNoReminder, W("版本更新"), kNewSoftwareMessage, W("官网下载"), W("残忍拒绝"),
     L::TwoButtons, A::OpenDownloadPage, A::None},
    {WarningSoftwareUpToDate, W("检测软件更新"), W("您当前的软件已是最新版本"), nullptr, nullptr,
     L::OkOnly, A::None, A::None},
    {WarningAlreadyRunning, W("警告"), W("K420鼠标驱动已在运行，请勿重复打开！"), nullptr, nullptr,
     L::OkOnly, A::None, A::None},
    {WarningFirmwareTooOld, W("固件更新"), W("当前固件版本过低请升级为最新版本固件。\n否则无法使用驱动。"),
     nullptr, W("退出"), L::TwoButtons, A::ShowUpdateTooOld, A::ExitSoftware},
};

// Used only when WarningListMacroWritten is shown for KR830 or KR830S. For those types it replaces
// the table's message, which names the "CPI-" key.
const char *const kMacroSwitchWithCpiKey = W("同时按下后退键和CPI键,即可进行宏切换!");
const char *const kDefaultOk = W("确定");
const char *const kDefaultCancel = W("取消");

// Turns a null source into an empty QString so that QCoreApplication::translate is never handed a
// null pointer. Without an installed translation, translate returns the source text itself.
QString translated(const char *text)
{
    return text ? QCoreApplication::translate("WarningDialog", text) : QString();
}

// Linear scan over kTable that returns a pointer into the static array, or nullptr when the number
// is absent. The pointer stays valid for the whole program.
const WarningEntry *findEntry(int number)
{
    for (const WarningEntry &entry : kTable) {
        if (entry.number == number)
            return &entry;
    }
    return nullptr;
}

} // namespace

WarningEntry warningEntry(int number)
{
    if (const WarningEntry *entry = findEntry(number))
        return *entry;
    // For an unknown number the entry keeps the asked number but has no texts, uses the two-button
    // layout and answers None for both buttons. The dialog then shows both buttons with the
    // default texts, and either one only closes it.
    return WarningEntry{number, nullptr, nullptr, nullptr, nullptr, L::TwoButtons, A::None, A::None};
}

bool isKnownWarning(int number)
{
    return findEntry(number) != nullptr;
}

WarningTexts warningTexts(int number, int mouseType)
{
    // Goes through warningEntry, so an unknown number still yields valid texts: an empty title and
    // message plus the two default button labels.
    const WarningEntry entry = warningEntry(number);
    WarningTexts texts;
    texts.title = translated(entry.title);
    texts.message = translated(entry.message);
    // Example: WarningListMacroWritten with mouseType KR830 swaps in kMacroSwitchWithCpiKey, while
    // any other type keeps the table message. No other number depends on mouseType.
    if (number == WarningListMacroWritten && (mouseType == KR830 || mouseType == KR830S))
        texts.message = translated(kMacroSwitchWithCpiKey);
    // Example: WarningUploadFailed has okText nullptr, so it gets kDefaultOk. WarningWakeUpFailed
    // has its own okText and cancelText, so both are used as they stand.
    texts.okText = translated(entry.okText ? entry.okText : kDefaultOk);
    texts.cancelText = translated(entry.cancelText ? entry.cancelText : kDefaultCancel);
    return texts;
}

QString defaultOkText()
{
    return translated(kDefaultOk);
}

QString defaultCancelText()
{
    return translated(kDefaultCancel);
}

// The title comes from this switch and not from kTable, so a message-path title can differ from
// the table title of the same number. For example, WarningFirmwareDownloadFailed gets a title
// about checking for firmware updates. WarningSoftwareCheckFailed appears only here.
QString messagePathTitle(int number)
{
    switch (number) {
    case WarningFirmwareDownloadFailed:
        return translated(W("检查固件更新"));
    case WarningUploadFailed:
        return translated(W("上传失败"));
    case WarningDownloadFailed:
        return translated(W("下载失败"));
    case WarningSoftwareCheckFailed:
        return translated(W("检查软件更新"));
    // Any other number gets an empty title, so such error replies show without a heading.
    default:
        return QString();
    }
}

QString messagePathText(const QString &message)
{
    // The match is an exact, case-sensitive comparison against the whole reply. Any other wording,
    // even with one character changed, passes through untranslated and unchanged.
    if (message == QLatin1String("Network Error, please try again later"))
        return translated(W("网络异常"));
    return message;
}

bool isProgressPanelWarning(int number)
{
    // These three numbers are not in kTable, so the dialog has to test for them before it reads
    // the table.
    return number == WarningFirmwareDownloading || number == WarningUpdateRunning
           || number == WarningProgressUnused;
}

QString progressPanelText(int number)
{
    switch (number) {
    case WarningFirmwareDownloading:
        return translated(W("下载进行中,请稍后"));
    case WarningUpdateRunning:
        return translated(W("更新进行中，请稍后。升级过程中请不要插拔鼠标,不要移动 鼠标。"));
    // WarningProgressUnused lands here, so its busy panel shows an empty text.
    default:
        return QString();
    }
}
