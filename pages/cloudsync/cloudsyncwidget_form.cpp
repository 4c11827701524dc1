// The personal centre's form: the account panel on the left (nickname,
// log-out, password change), the cloud panel on the right (backup, restore).

#include "pages/cloudsync/cloudsyncwidget.h"

#include "pages/account/userlineeidt.h"
#include "widgets/formchild.h"
#include "widgets/lookwhenshown.h"
#include "widgets/stylesheets.h"
#include "widgets/texthelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The selector matches objects named "widget", the name buildForm gives the frame, so the picture
// is drawn on the frame.
const QString kFramePicture = QStringLiteral(
    "QWidget#widget{border-image:url(:/pictures/pictures/yun_beijingkuang.png);}");
const QString kCloudIcon = QStringLiteral("border-image:url(:/pictures/pictures/yun_tubiao.png);");
const QString kUserIcon = QStringLiteral("border-image:url(:/pictures/pictures/geren_tubiao.png);");
// The teal note look serves the upload note and the download line; the red message look serves the
// password form's message line.
const QString kNoteLook = QStringLiteral("font-size:13px;color:#4a8389;");
const QString kMessageLook = QStringLiteral("font-size:13px;color:#ff4d4f;");

} // namespace

void CloudSyncWidget::buildForm()
{
    // Every child is placed at a fixed geometry, so the page has a fixed size. The frame is inset
    // by 20 px on each side: 20 + 1110 + 20 = 1150 and 20 + 512 + 20 = 552.
    resize(1150, 552);
    m_frame = formChild<QWidget>(this, "widget", QRect(20, 20, 1110, 512));
    setStyleSheetWhenShown(m_frame, kFramePicture);

    // The account panel.
    m_userIcon = formChild<QLabel>(this, "label_3", QRect(84, 137, 24, 24), kUserIcon);
    m_userTitle = formChild<QLabel>(this, "TitleLabel_2", QRect(116, 135, 300, 28));
    m_userNameLineEdit = formChild<QLineEdit>(this, "UserNameLineEdit", QRect(194, 185, 240, 32),
                                              getUserLineEditStyleSheet());
    m_userNameLineEdit->setAlignment(Qt::AlignCenter);
    // Disabled, so the nickname is only shown and cannot be edited here.
    m_userNameLineEdit->setEnabled(false);
    m_quitUserButton = formChild<QPushButton>(this, "QuitUserButton", QRect(444, 185, 90, 32));
    m_passwordTitle = formChild<QLabel>(this, "TitleLabel_3", QRect(116, 240, 300, 28));
    buildPasswordInputs();
    m_changePasswordButton = formChild<QPushButton>(this, "ChangePasswordButton",
                                                    QRect(194, 427, 240, 34));
    // The password change button starts hidden.
    m_changePasswordButton->hide();
    m_changePasswordMessageLabel = formChild<QLabel>(this, "changePasswordMessageLabel",
                                                     QRect(194, 467, 340, 24), kMessageLook);

    // The cloud panel.
    m_cloudIcon = formChild<QLabel>(this, "label", QRect(650, 137, 24, 24), kCloudIcon);
    m_cloudTitle = formChild<QLabel>(this, "TitleLabel_1", QRect(682, 135, 300, 28));
    m_uploadButton = formChild<QPushButton>(this, "UploadButton", QRect(682, 185, 220, 36));
    m_uploadNote = formChild<QLabel>(this, "label_4", QRect(682, 227, 420, 24), kNoteLook);
    m_downloadButton = formChild<QPushButton>(this, "DownloadButton", QRect(682, 287, 220, 36));
    // Starts enabled to match m_downloadAvailable's initial true; retranslateTexts later
    // re-applies whatever state is stored.
    m_downloadButton->setEnabled(true);
    m_downloadWarningLabel = formChild<QLabel>(this, "DownloadWarningLabel", QRect(682, 329, 420, 24),
                                               kNoteLook);
}

void CloudSyncWidget::buildPasswordInputs()
{
    // Index i pairs a row, a member and an object name: the three inputs share x = 194 and a 240
    // by 32 size and are stacked at y = 287, 333 and 381.
    const int rows[] = {287, 333, 381};
    // Pointers to the members let the loop store each new input in its own field.
    UserLineEidt **inputs[] = {&m_oldPassword, &m_newPassword, &m_repeatPassword};
    const char *names[] = {"OldPasswordLineEdit", "NewPasswordLineEdit", "RepeatPasswordLineEdit"};
    for (int i = 0; i < 3; ++i) {
        auto *input = new UserLineEidt(this);
        input->setObjectName(QLatin1String(names[i]));
        input->setGeometry(194, rows[i], 240, 32);
        input->setPasswordMode();
        // A text change in any of the three inputs runs the same slot.
        connect(input, &UserLineEidt::sig_TextChange, this, &CloudSyncWidget::slot_InputLineEditTextChange);
        *inputs[i] = input;
    }
}

// All texts go through the elide helpers because every label and button has a fixed width that a
// longer translation could exceed.
void CloudSyncWidget::retranslateTexts()
{
    setLabelTextElided(m_cloudTitle, tr("云同步"));
    setLabelTextElided(m_userTitle, tr("个人信息"));
    setLabelTextElided(m_passwordTitle, tr("修改密码"));
    setButtonTextElided(m_uploadButton, tr("上传全部配置"), 1.0);
    setButtonTextElided(m_downloadButton, tr("下载云端配置"), 1.0);
    setLabelTextElided(m_uploadNote, tr("上传该配置，将保存到我的云共享"));
    setButtonTextElided(m_changePasswordButton, tr("完成"), 1.0);
    setButtonTextElided(m_quitUserButton, tr("退出登录"), 1.0);
    setPlaceholderElided(m_oldPassword, tr("旧密码"));
    setPlaceholderElided(m_newPassword, tr("新密码"));
    setPlaceholderElided(m_repeatPassword, tr("再次输入新密码"));
    // Redraws the download line for the stored state, so a language change keeps whichever of the
    // two lines applies instead of resetting it.
    setDownloadAvailable(m_downloadAvailable);
}

void CloudSyncWidget::setDownloadAvailable(bool available)
{
    // The flag is stored so retranslateTexts can show the same state in another language.
    m_downloadAvailable = available;
    m_downloadButton->setEnabled(available);
    // When available, the line warns that downloading overwrites the current configuration.
    // Otherwise it says that nothing has been uploaded yet, and the button is disabled.
    setLabelTextElided(m_downloadWarningLabel, available ? tr("下载云端配置，将覆盖当前配置")
                                                         : tr("您尚未上传配置至云端，无法下载同步。"));
}
