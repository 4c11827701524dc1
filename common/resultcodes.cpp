/*
 * Looks up the message for a result code by a linear scan of a fixed table, translating it at call
 * time in the context "QObject", so a language change takes effect on the next call. Each table
 * text is wrapped in QT_TRANSLATE_NOOP only so that translation tools pick it up; the wrapper
 * leaves the string itself unchanged. The known codes are -1 to 7 and a sparse range from 10001 to
 * 10057; any other code, including the gaps such as 10032, falls through to the single fallback
 * message.
 */
#include "common/resultcodes.h"

#include <QCoreApplication>

namespace {

struct ResultCode
{
    int code;
    const char *message;
};

// Order matters only where a code appeared twice: the scan returns the first match.
const ResultCode kResultCodes[] = {
    {-1, QT_TRANSLATE_NOOP("QObject", "系统异常")},
    {0, QT_TRANSLATE_NOOP("QObject", "成功")},
    {1, QT_TRANSLATE_NOOP("QObject", "失败")},
    {2, QT_TRANSLATE_NOOP("QObject", "签名错误")},
    {3, QT_TRANSLATE_NOOP("QObject", "远程调用超时")},
    {4, QT_TRANSLATE_NOOP("QObject", "错误的请求")},
    {5, QT_TRANSLATE_NOOP("QObject", "请求已过期")},
    {6, QT_TRANSLATE_NOOP("QObject", "没有访问权限")},
    {7, QT_TRANSLATE_NOOP("QObject", "缺少必要的参数")},
    {10001, QT_TRANSLATE_NOOP("QObject", "用户不存在")},
    {10002, QT_TRANSLATE_NOOP("QObject", "无效的用户")},
    {10003, QT_TRANSLATE_NOOP("QObject", "邮箱或密码错误")},
    {10004, QT_TRANSLATE_NOOP("QObject", "用户登录失败")},
    {10005, QT_TRANSLATE_NOOP("QObject", "注册失败")},
    {10006, QT_TRANSLATE_NOOP("QObject", "该邮箱已经注册过，请换个邮箱注册")},
    {10007, QT_TRANSLATE_NOOP("QObject", "新旧密码相同")},
    {10008, QT_TRANSLATE_NOOP("QObject", "您不是会员,请先注册")},
    {10009, QT_TRANSLATE_NOOP("QObject", "两次密码输入不一致")},
    {10010, QT_TRANSLATE_NOOP("QObject", "邮箱格式错误")},
    {10011, QT_TRANSLATE_NOOP("QObject", "登录超时")},
    {10012, QT_TRANSLATE_NOOP("QObject", "旧密码错误")},
    {10013, QT_TRANSLATE_NOOP("QObject", "邮箱不能为空")},
    {10014, QT_TRANSLATE_NOOP("QObject", "密码不能为空")},
    {10015, QT_TRANSLATE_NOOP("QObject", "验证码已过有效期")},
    {10016, QT_TRANSLATE_NOOP("QObject", "验证码发送次数超额,请明天再尝试")},
    {10017, QT_TRANSLATE_NOOP("QObject", "验证码错误")},
    {10018, QT_TRANSLATE_NOOP("QObject", "您已验证,无需重复")},
    {10019, QT_TRANSLATE_NOOP("QObject", "验证码错误:请填写您当时核对成功的验证码")},
    {10020, QT_TRANSLATE_NOOP("QObject", "用户被冻结或已被注销")},
    {10021, QT_TRANSLATE_NOOP("QObject", "手机号码长度不能超过20个字符")},
    {10022, QT_TRANSLATE_NOOP("QObject", "邮箱长度不能超过50个字符")},
    {10023, QT_TRANSLATE_NOOP("QObject", "昵称长度不能超过50个字符")},
    {10024, QT_TRANSLATE_NOOP("QObject", "用户名长度不能超过50个字符")},
    {10025, QT_TRANSLATE_NOOP("QObject", "密码长度不能超过20个字符")},
    {10026, QT_TRANSLATE_NOOP("QObject", "平台参数错误")},
    {10027, QT_TRANSLATE_NOOP("QObject", "用户名不能为空")},
    {10028, QT_TRANSLATE_NOOP("QObject", "昵称不能为空")},
    {10029, QT_TRANSLATE_NOOP("QObject", "验证码不能为空")},
    {10030, QT_TRANSLATE_NOOP("QObject", "请输入6位验证码")},
    {10031, QT_TRANSLATE_NOOP("QObject", "该账号操作过于频繁，已被禁用")},
    {10047, QT_TRANSLATE_NOOP("QObject", "该邮箱未注册")},
    {10050, QT_TRANSLATE_NOOP("QObject", "昵称不能超过21个字符,一个汉字占3个字符,表情占4个字符")},
    {10056, QT_TRANSLATE_NOOP("QObject", "昵称不能包含敏感词")},
    {10057, QT_TRANSLATE_NOOP("QObject", "Email不能包含敏感词")},
};

// Kept outside the table so that it can never match a code.
const char *const kBusy = QT_TRANSLATE_NOOP("QObject", "系统繁忙");

} // namespace

QString getResultCodeMessage(int code)
{
    // A linear scan over a few dozen entries is enough for a lookup made once per reply.
    for (const ResultCode &entry : kResultCodes) {
        if (entry.code == code)
            return QCoreApplication::translate("QObject", entry.message);
    }
    // The fallback goes through the same translation context as the table entries.
    return QCoreApplication::translate("QObject", kBusy);
}
