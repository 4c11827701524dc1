/*
 * Lists, for each warning number, the title, message, button texts and answers the warning dialog
 * should show, as one constant table of Row entries that the dialog test walks. The four message
 * constants come before the table because several rows share their texts, and rows with the same
 * text point at the same constant. Numbers run in ascending order up to 380. The last three rows
 * hold numbers that get no texts of their own.
 */
#pragma once

// What the warning dialog shows for every number and what its answers do,
// as the user sees them: the table the dialog test walks.

// What one number shows and what its answers do. An empty button text means
// the button is hidden; an answer is the signal emitted with its arguments,
// an action in brackets, or empty for "only closes".
struct Row
{
    // The warning number given to the dialog, not an index: the table skips 12, 13 and 42 and ends
    // with 380, 21, 54 and 999.
    int number;
    // Empty for number 41 and for the last three rows.
    const char *title;
    const char *message;
    // Text of the accepting button; number 44 leaves both button texts empty, so that dialog shows
    // no button at all.
    const char *ok;
    const char *cancel;
    // A signal answer includes its literal arguments: rows 25, 26 and 380 pass different flags to
    // sig_ShowUpdateWidget, while rows 26 and 48 expect the same call.
    const char *okAnswer;
    // Only numbers 33, 38 and 380 give the cancelling button a signal; every other row expects
    // that button only to close the dialog.
    const char *cancelAnswer;
};

// Shared by numbers 25, 26 and 34, which differ in buttons and answers.
const char *const kOld = "您的固件版本过旧,请进行固件升级。升级过程中请勿关闭驱动或拔插鼠标!!!";
// Shared by numbers 1 and 52, whose rows are identical.
const char *const kNewVersion = "当前软件不是最新版本,请到官网下载最新版本";
// Shared by numbers 19 and 20.
const char *const kRetryRestart = "请检查网络后再重试,如果重试多次仍然失败,请重启驱动。";
// Shared by numbers 50 and 51, whose rows are identical.
const char *const kEmptyMacro = "设置失败，您选中的宏中存在内容为空的宏。";

// Declared without a size, so the element count follows the entries. Each number appears exactly
// once, so a lookup by number finds a single row.
const Row kRows[] = {
    {0, "恢复出厂设置", "恢复出厂设置将清空所有设置，您确定要恢复出厂设置吗？", "确定", "取消",
     "[default configuration]", ""},
    {1, "版本更新", kNewVersion, "官网下载", "残忍拒绝", "[open https://site.example/new]", ""},
    {2, "上传全部配置", "上传会覆盖云端配置，是否确定上传？", "确定", "取消",
     "sig_ChangeConfiFileBeforeStartToUploadFile()", ""},
    {3, "退出登录", "退出登录后参数将无法同步到个人账号，确定要退出吗？", "确定", "取消",
     "sig_QuitUser()", ""},
    {4, "下载云端配置", "下载云端配置会覆盖当前配置，是否确定下载？", "确定", "取消",
     "sig_StarToDownloadFile()", ""},
    {5, "恢复默认", "恢复默认将清空所有设置，您确定要恢复默认吗？", "确定", "取消", "", ""},
    {6, "提示", "请保留至少一个键为“左键”功能", "确定", "", "", ""},
    {7, "固件更新失败", "请重新插拔鼠标USB及重新打开鼠标底部开关后,再次进行固件更新", "确定", "",
     "sig_UpdateButtonEnable()", ""},
    {8, "固件更新成功", "您当前的固件已更新,请点击下方按钮启用鼠标。", "启用鼠标", "",
     "sig_OpenMouseAgain()", ""},
    {9, "下载固件失败", "请检查网络后再重试", "确定", "", "", ""},
    {10, "请登录", "您尚未登录！", "登录", "取消", "sig_OpenLoginDialog()", ""},
    {11, "固件版本", "您的固件已是最新版本", "确定", "", "", ""},
    {14, "您的更新频次过多", "请重启您的软件后再进行更新", "好的", "", "sig_exitSoftware()", ""},
    {15, "无法上传", "您的上传文件大于5M,请删除部分宏文件后再重新上传", "确定", "", "", ""},
    {16, "上传失败", "请检查网络后再重试", "确定", "", "", ""},
    {17, "上传成功", "您当前的配置已成功上传至云端", "确定", "", "", ""},
    {18, "登录超时", "您的登录已超时,请重新登录", "好的", "", "", ""},
    {19, "下载失败", kRetryRestart, "确定", "", "", ""},
    {20, "下载宏文件失败", kRetryRestart, "确定", "", "", ""},
    {22, "下载成功", "您当前的配置已成功更新", "确定", "", "", ""},
    {23, "下载宏文件成功", "您的宏文件已更新", "确定", "", "", ""},
    {24, "设备未插入", "请插入您的鼠标", "确定", "取消", "", ""},
    {25, "固件升级", kOld, "确定", "", "sig_ShowUpdateWidget(false,true,7,true)", ""},
    {26, "固件升级", kOld, "好的", "稍后", "sig_ShowUpdateWidget(false,true,7,false)", ""},
    {27, "宏长度已到上限", "您当前的宏长度已到达上限,无法继续添加", "确定", "", "", ""},
    {28, "修改密码成功", "您的密码已修改成功,请重新登录", "确定", "", "sig_QuitUser()", ""},
    {29, "更改鼠标数据失败", "请您重新插拔USB", "知道了", "", "", ""},
    {30, "对码成功", "您已对码成功,可正常使用该鼠标", "知道了", "", "", ""},
    {31, "对码失败", "请重新插拔接收器,以及重启驱动后再次进行对码", "知道了", "",
     "sig_exitSoftware()", ""},
    {32, "与鼠标通讯失败", "您当前的鼠标可能处于休眠状态,请重新点击您的鼠标唤醒它", "我已唤醒", "",
     "sig_GetMouseProfileAgain()", ""},
    {33, "唤醒失败", "请判断当前鼠标是否处于已关闭或无电状态,否则请重新配对接收器和鼠标", "配对",
     "知道了", "sig_GoToMatchCodePage()", "sig_GetMouseProfileAgain()"},
    {34, "固件更新", kOld, "好的", "稍后", "sig_DownloadAndUpdateFirmwareNow()", ""},
    {35, "固件更新", "您的固件版本过旧,请到支持界面更新您的固件!", "好的", "稍后",
     "sig_GoToSupportWidget()", ""},
    {36, "更新成功", "恭喜您，固件更新成功,请重新插拔USB后使用", "我已唤醒", "", "", ""},
    {37, "宏切换", "同时按下后退键和CPI-键,即可进行宏切换!", "知道了", "", "", ""},
    {38, "鼠标配置与当前配置数据不一致",
     "您鼠标的当前配置与驱动内的所有配置不一致,是否保留当前鼠标内配置", "保留", "不保留",
     "sig_SaveCurrentProfileFileToConfig()", "sig_ConfigRevcover()"},
    {39, "固件更新", "请确保您选择的鼠标型号正确!", "就是它", "选错了", "sig_UpdateFirmwareNow()", ""},
    {40, "无线模式无法更新", "您当前处于无线模式,请连接数据线后再进行固件更新!", "好的", "", "", ""},
    {41, "",
     "1.升级过程中不能插拔鼠标或关掉软件,升级完成后请重新插拔鼠标。2.如若更新失败,请重新插拔鼠标后"
     "再次更新。3.如若更新多次失败,请将鼠标插入至另一个USB口进行更新。4.若一直无法更新,请联系客服。",
     "我已阅读", "", "sig_UpdateFirmwareNow_Mordai()", ""},
    {43, "无法设置此宏", "您选中的宏只能在按键按下时播放,当前按键不支持设置此类型的宏。", "好的", "",
     "", ""},
    {44, "通讯失败", "您的鼠标接收器与鼠标不配对,请与客服联系进行更换！", "", "", "", ""},
    {45, "注册成功", "您已成功注册,登录后即可享受云同步功能。", "好的", "", "", ""},
    {46, "重置密码成功", "您已成功重置密码,登录后即可继续享受云同步功能。", "好的", "", "", ""},
    {47, "重启驱动", "为了使您能够更好地体验Tessel系列鼠标驱动，请点击下方“重启驱动”的按钮。",
     "重启驱动", "", "sig_RestartSoftware()", ""},
    {48, "升级固件", "此功能需要配合最新版的固件才能够使用,请将固件升级到最新版本！！", "升级固件",
     "暂不升级", "sig_ShowUpdateWidget(false,true,7,false)", ""},
    {49, "下载失败", "您尚未上传配置至云端，无法下载同步。", "好的", "", "", ""},
    {50, "设置失败", kEmptyMacro, "好的", "", "", ""},
    {51, "设置失败", kEmptyMacro, "好的", "", "", ""},
    {52, "版本更新", kNewVersion, "官网下载", "残忍拒绝", "[open https://site.example/new]", ""},
    {53, "检测软件更新", "您当前的软件已是最新版本", "确定", "", "", ""},
    {55, "警告", "K420鼠标驱动已在运行，请勿重复打开！", "确定", "", "", ""},
    {380, "固件更新", "当前固件版本过低请升级为最新版本固件。\n否则无法使用驱动。", "确定", "退出",
     "sig_ShowUpdateWidget(false,false,7,true)", "sig_exitSoftware()"},
    // Numbers outside the table: empty texts, both buttons, answers that
    // only close.
    {21, "", "", "确定", "取消", "", ""},
    {54, "", "", "确定", "取消", "", ""},
    {999, "", "", "确定", "取消", "", ""},
};
