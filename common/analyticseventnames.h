#pragma once

// The shared words of usage events: categories, actions, labels and screen
// names that several source files put into events, so that every page spells
// a word the same way. They only travel out in analytics hits; nothing
// compares or parses them. The Chinese words are Unicode text and arrive in a
// hit as percent-encoded UTF-8.

#include <QString>

namespace AnalyticsEventNames {

inline const QString AddMacroEvent = QStringLiteral("增加宏事件");
// Follows a button's word in an action ("确定" + ButtonSuffix).
inline const QString ButtonSuffix = QStringLiteral("按钮");
inline const QString ChangeBreathingSpeed = QStringLiteral("改呼吸速度");
inline const QString ChangeCpi = QStringLiteral("改CPI");
inline const QString ChangeCpiCheckBox = QStringLiteral("改CPI_CheckBox");
inline const QString ChangeCpiSlider = QStringLiteral("改CPI_Slider");
inline const QString ChangeCpiSpinBox = QStringLiteral("改CPI_SpinBox");
inline const QString ChangeColour = QStringLiteral("改颜色");
inline const QString ChangeSteadyLightBrightness = QStringLiteral("改灯光常亮亮度");
inline const QString ChangeKey = QStringLiteral("改键");
inline const QString ChangeKeyBasicFunction = QStringLiteral("改键_基本功能");
inline const QString ChangeKeyMacro = QStringLiteral("改键_宏");
inline const QString ChangeKeyOrdinaryKey = QStringLiteral("改键_普通按键");
inline const QString ChangeLightMode = QStringLiteral("改灯光模式");
inline const QString EditMacroEvent = QStringLiteral("修改宏事件");
inline const QString ChangePassword = QStringLiteral("修改密码");
inline const QString ChangePointerSpeed = QStringLiteral("改指针速度");
inline const QString ChangeWheelSpeed = QStringLiteral("改滚轮速度");
// Also the front of a longer action: followed by a rate word and ButtonSuffix.
inline const QString ChangeReportRate = QStringLiteral("改USB报告率");
inline const QString Cloud = QStringLiteral("Cloud");
inline const QString Computer = QStringLiteral("Computer");
inline const QString Coordinate = QStringLiteral("坐标");
inline const QString Delay = QStringLiteral("延时");
inline const QString DrawingScreen = QStringLiteral("画图操作");
inline const QString SendCodeToMail = QStringLiteral("发送验证码至邮箱");
inline const QString ConfigListScreen = QStringLiteral("配置列表");
inline const QString ShareScreen = QStringLiteral("分享界面");
inline const QString Key = QStringLiteral("按键");
inline const QString LightSettings = QStringLiteral("灯光设置");
inline const QString Login = QStringLiteral("登录");
inline const QString MacroListScreen = QStringLiteral("宏列表");
inline const QString Macro = QStringLiteral("Macro");
inline const QString MainSettingsScreen = QStringLiteral("主要设置");
inline const QString MatchCode = QStringLiteral("MatchCode");
inline const QString Mouse = QStringLiteral("Mouse");
// The label of the plain case.
inline const QString Normal = QStringLiteral("Normal");
// Category of operation events.
inline const QString OperationCategory = QStringLiteral("操作事件");
// Result labels of an operation.
inline const QString Failure = QStringLiteral("失败");
inline const QString Success = QStringLiteral("成功");
inline const QString Register = QStringLiteral("注册");
inline const QString Empty = QString();
inline const QString ChooseMacroPlayType = QStringLiteral("选择宏播放类型");
inline const QString ScreenSettingsScreen = QStringLiteral("设置屏幕");
// Category of user-interface events; also the action of navigation events.
inline const QString UICategory = QStringLiteral("UI事件");
inline const QString User = QStringLiteral("User");
inline const QString VerifyPasswordRecovery = QStringLiteral("验证找回密码");
// Front of a label: followed by a dialog's title.
inline const QString WarningPrefix = QStringLiteral("Warning_");

} // namespace AnalyticsEventNames
