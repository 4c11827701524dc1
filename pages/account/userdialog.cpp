/*
 * Builds the account dialog: a dark veil the size of the window, holding a frame with a title,
 * close and back buttons and a stack of the six account pages. The dialog gives the pages their
 * texts and wires them together. Each row of kPageLooks describes one stack index, and
 * slot_ChangePage applies that row to the frame, the back button and the title before it switches
 * the stack and sends a UI usage event. Pages move each other through sig_ChangePage. The
 * forgotten-password page passes its address to the verify page, and the verify page passes the
 * address and code to the reset page. Only the login, register and reset pages close the dialog.
 */
#include "pages/account/userdialog.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "pages/account/userlineeidt.h"
#include "widgets/texthelpers.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

namespace Names = AnalyticsEventNames;

const QString UserDialog::kScreenName = QStringLiteral("用户登录/注册界面");

namespace {

// The frame is 428 pixels wide, so x = 386 centres it in the 1200-pixel dialog: (1200 - 428) / 2 =
// 386. Vertically, centring would be (730 - 432) / 2 = 149; login sits 10 pixels below that and
// register 12 above.
constexpr QPoint kLoginFramePosition(386, 159);
constexpr QPoint kRegisterFramePosition(386, 137);

// Unchanged leaves the back button the way the previous page set it.
enum class BackButton { Hidden, Shown, Unchanged };

// What a page change does: where the frame goes (none: it stays), the back
// button, the title and the page's name in the usage event.
struct PageLook
{
    bool movesFrame;
    QPoint framePosition;
    BackButton back;
    const char *title;
    const char *eventName;
};

// Row i describes stack index i, so the rows must stay in the order addPages adds the pages.
// Titles are only marked for translation here; slot_ChangePage translates them. The last row's
// empty title clears the title label.
const PageLook kPageLooks[] = {
    {true, kLoginFramePosition, BackButton::Hidden, QT_TRANSLATE_NOOP("UserDialog", "登录"), "用户登录"},
    {true, kRegisterFramePosition, BackButton::Hidden, QT_TRANSLATE_NOOP("UserDialog", "注册"), "用户注册"},
    {false, {}, BackButton::Shown, QT_TRANSLATE_NOOP("UserDialog", "验证"), "用户验证"},
    {false, {}, BackButton::Shown, QT_TRANSLATE_NOOP("UserDialog", "忘记密码"), "忘记密码"},
    {false, {}, BackButton::Unchanged, QT_TRANSLATE_NOOP("UserDialog", "重新设置密码"), "重置密码"},
    {false, {}, BackButton::Shown, "", "收不到验证码"},
};
// The count comes from the table, so adding a row also raises the bound in slot_ChangePage.
constexpr int kPageCount = int(sizeof(kPageLooks) / sizeof(kPageLooks[0]));

const QString kFrameLook = QStringLiteral(
    "QWidget#widget_2{border-image:url(:/pictures/pictures/denglu_kuang.png);}");
const QString kTitleLook = QStringLiteral(
    "QLabel{background:transparent;color:#68aeb4;font-size:20px;font-weight:bold;}");
const QString kCloseLook = QStringLiteral(
    "QPushButton{border:0px;background:transparent;border-image:url(:/pictures/pictures/denglu_guanbi_normal.png);}"
    "QPushButton:hover{border-image:url(:/pictures/pictures/denglu_guanbi_hover.png);}");
const QString kBackLook = QStringLiteral(
    "QPushButton{border:0px;background:transparent;border-image:url(:/pictures/pictures/denglu_fanhui_normal.png);}"
    "QPushButton:hover{border-image:url(:/pictures/pictures/denglu_fanhui_hover.png);}");

// Buttons of the login page use a wider share of their width.
constexpr double kLoginButtonFactor = 1.2;
constexpr double kButtonFactor = 1.0;

} // namespace

UserDialog::UserDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UserDialog"));
    setWindowFlags(Qt::FramelessWindowHint);
    resize(1200, 730);
    // The 0.7 alpha lets the main window show through darkened behind the frame.
    setStyleSheet(QStringLiteral("QDialog#UserDialog{background:rgba(0,0,0,0.7);}"));
    // The order matters. The frame and stack must exist before pages are added, and the pages must
    // exist before the first page change and the texts. connectSlotsByName comes last, after
    // CloseButton and BackButton have their names.
    buildFrame();
    addPages();
    // Showing the login page here moves the frame, hides the back button and already sends the
    // page's usage event.
    slot_ChangePage(UserPageLogin);
    giveTexts();
    connectPages();
    QMetaObject::connectSlotsByName(this);
}

UserDialog::~UserDialog() = default;

void UserDialog::buildFrame()
{
    m_frame = new QWidget(this);
    // The name widget_2 is what the selector in kFrameLook matches.
    m_frame->setObjectName(QStringLiteral("widget_2"));
    m_frame->resize(428, 432);
    m_frame->setStyleSheet(kFrameLook);

    m_title = new QLabel(m_frame);
    m_title->setObjectName(QStringLiteral("TitleLabel"));
    m_title->setGeometry(0, 0, 428, 54);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(kTitleLook);

    m_closeButton = new QPushButton(m_frame);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    m_closeButton->setGeometry(379, 22, 16, 16);
    // Neither frame button takes keyboard focus, so focus stays with the page inputs.
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setStyleSheet(kCloseLook);

    m_backButton = new QPushButton(m_frame);
    m_backButton->setObjectName(QStringLiteral("BackButton"));
    m_backButton->setGeometry(35, 20, 20, 20);
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->setStyleSheet(kBackLook);

    m_stack = new QStackedWidget(m_frame);
    m_stack->setObjectName(QStringLiteral("stackedWidget_2"));
    // The stack starts at y 53, one pixel inside the 54-pixel title. Its 378-pixel height ends at
    // 431, within the 432-pixel frame.
    m_stack->setGeometry(0, 53, 428, 378);
}

void UserDialog::addPages()
{
    // The pages are created without a parent; addWidget gives each one to the stack, which then
    // owns it.
    m_login = new UserLoginWidget;
    m_register = new UserRegisterWidget;
    m_verify = new UserVerifyWidget;
    m_forgot = new ForgetPasswordWidget;
    m_reset = new ResetPasswordWidget;
    m_help = new UserForgetPasswordWarningWidget;
    // The insertion order fixes each page's stack index, which kPageLooks and
    // on_BackButton_clicked rely on.
    for (QWidget *page : std::initializer_list<QWidget *>{m_login, m_register, m_verify, m_forgot, m_reset, m_help})
        m_stack->addWidget(page);
}

void UserDialog::giveTexts()
{
    setPlaceholderElided(m_login->emailInput(), tr("邮箱"));
    setPlaceholderElided(m_login->passwordInput(), tr("密码"));
    // Only the login page's three buttons use kLoginButtonFactor; every other button uses
    // kButtonFactor.
    setButtonTextElided(m_login->forgetPasswordButton(), tr("忘记密码") + QStringLiteral("?"),
                        kLoginButtonFactor);
    setButtonTextElided(m_login->loginButton(), tr("登录"), kLoginButtonFactor);
    setButtonTextElided(m_login->registerButton(), tr("注册"), kLoginButtonFactor);

    setPlaceholderElided(m_register->nameInput(), tr("名字(最大长度为7个字符)"));
    setPlaceholderElided(m_register->emailInput(), tr("邮箱"));
    setPlaceholderElided(m_register->passwordInput(), tr("密码"));
    setPlaceholderElided(m_register->againInput(), tr("再次输入新密码"));
    setButtonTextElided(m_register->loginButton(), tr("登录"), kButtonFactor);
    setButtonTextElided(m_register->registerButton(), tr("注册"), kButtonFactor);

    setPlaceholderElided(m_verify->codeInput(), tr("请输入邮箱收到的验证码"));
    setButtonTextElided(m_verify->sendButton(), tr("发送"), kButtonFactor);
    setButtonTextElided(m_verify->seeNoticeDetailButton(), tr("没有收到验证码？"), kButtonFactor);
    m_verify->useCodeValidator();

    setPlaceholderElided(m_forgot->emailInput(), tr("邮箱"));
    setButtonTextElided(m_forgot->sendButton(), tr("发送"), kButtonFactor);
    setLabelTextElided(m_forgot->warningLabel(), tr("为了保护账号安全，我们将发送一条验证码至邮箱"));

    setPlaceholderElided(m_reset->passwordInput(), tr("密码"));
    setPlaceholderElided(m_reset->againInput(), tr("再次输入密码"));
    setButtonTextElided(m_reset->sendButton(), tr("完成"), kButtonFactor);

    setTextEdit(m_help->causesText(),
                tr("1.邮箱地址不正确。2.验证邮箱因为延迟等原因还没有发出。3.验证邮箱被接收的邮箱服务器判断为"
                   "垃圾邮件，自动转入到垃圾箱中，可以在垃圾箱查看是否有验证邮箱。"));
    setTextEdit(m_help->adviceText(),
                tr("如果以上方式都没能找到验证邮件，可以在验证界面点击重新发送或者使用其他邮箱地址重新注册。"));
    setButtonTextElided(m_help->lastStepButton(), tr("上一步"), kButtonFactor);
}

void UserDialog::connectPages()
{
    // All six pages can change the page and send both kinds of usage event through the dialog.
    const QList<AccountPage *> pages{m_login, m_register, m_verify, m_forgot, m_reset, m_help};
    for (AccountPage *page : pages) {
        connect(page, &AccountPage::sig_ChangePage, this, &UserDialog::slot_ChangePage);
        connect(page, &AccountPage::sig_SendOperationMessage, this, &UserDialog::sendOperationEventMessageToGA);
        connect(page, &AccountPage::sig_SendUIEventMessage, this, &UserDialog::sendUIEventMessageToGA);
    }
    // Only these three pages close the dialog. The casts give the initializer list a single
    // element type.
    for (AccountPage *page : {static_cast<AccountPage *>(m_login), static_cast<AccountPage *>(m_register),
                              static_cast<AccountPage *>(m_reset)})
        connect(page, &AccountPage::sig_CloseWidget, this, &QWidget::close);
    connect(m_login, &UserLoginWidget::sig_LoginSucced, this, &UserDialog::sig_LoginSucced);
    connect(m_register, &UserRegisterWidget::sig_ShowWarningDialog, this, &UserDialog::sig_ShowWarningDialog);
    connect(m_reset, &ResetPasswordWidget::sig_ShowWarningDialog, this, &UserDialog::sig_ShowWarningDialog);
    // The address and code travel straight from page to page; the dialog only makes the
    // connections.
    connect(m_forgot, &ForgetPasswordWidget::sig_Email, m_verify, &UserVerifyWidget::slot_setEmail);
    connect(m_verify, &UserVerifyWidget::sig_SendEmailAndVerifyCode, m_reset,
            &ResetPasswordWidget::slot_SetEmailAndVerifyCode);
}

void UserDialog::slot_ChangePage(int position)
{
    // A position out of range changes nothing and sends no event.
    if (position < 0 || position >= kPageCount)
        return;
    const PageLook &look = kPageLooks[position];
    // The verify, forgotten, reset and help rows keep the frame where the previous page put it.
    if (look.movesFrame)
        m_frame->move(look.framePosition);
    if (look.back != BackButton::Unchanged)
        m_backButton->setVisible(look.back == BackButton::Shown);
    // An empty title skips the lookup and clears the label. tr here uses the UserDialog context,
    // the same one QT_TRANSLATE_NOOP marked the titles with.
    setLabelTextElided(m_title, *look.title ? tr(look.title) : QString());
    m_stack->setCurrentIndex(position);
    sendUIEventMessageToGA(QString::fromUtf8(look.eventName) + QStringLiteral("界面"), Names::User);
}

void UserDialog::on_BackButton_clicked()
{
    // Back walks the flow in reverse. Verify returns to the forgotten-password page, and reset and
    // help return to verify. Every other page, including forgotten password and register, returns
    // to login.
    switch (m_stack->currentIndex()) {
    case UserPageVerify:
        slot_ChangePage(UserPageForgot);
        break;
    case UserPageReset:
    case UserPageHelp:
        slot_ChangePage(UserPageVerify);
        break;
    default:
        slot_ChangePage(UserPageLogin);
        break;
    }
}

void UserDialog::on_CloseButton_clicked()
{
    // The close is counted before the dialog closes.
    sendUIEventMessageToGA(QStringLiteral("关闭用户界面") + Names::ButtonSuffix, Names::User);
    close();
}

void UserDialog::sendUIEventMessageToGA(QString action, QString label)
{
    sendUIEventToGA(action, label, kScreenName);
}

void UserDialog::sendOperationEventMessageToGA(QString action, QString label)
{
    // An empty label sends an empty label and value. Otherwise both are the action, an underscore
    // and the label: action A with label B gives A_B for both.
    const QString joined = label.isEmpty() ? QString() : action + QStringLiteral("_") + label;
    sendOperationEventToGA(action, joined, joined);
}
