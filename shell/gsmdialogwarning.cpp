/*
 * Builds two frameless confirmation dialogs in the same teal look. GSMDialogWarning is reusable:
 * showWarning stores the title, text and two callbacks, breaks the text every 25 characters,
 * centres the dialog on the main window and runs it modally, and each button runs its callback
 * when one is set, then clears the stored info and closes. GSMDialogWarningDriverType asks about a
 * configuration that does not match the device, hands m_model to its OK callback, and closes
 * through its base on either button. The buttons reach their handlers through connectSlotsByName,
 * so their object names must match the slot names.
 */
#include "shell/gsmdialogwarning.h"

#include "shell/mainwindowlookup.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

namespace {

// Shared by both dialogs: the panel colour, the outlined cancel button and the filled OK button.
const QString kPanelStyle = QStringLiteral("background-color: #092025;");
const QString kOutlinedStyle = QStringLiteral(
    "QPushButton{background:transparent;border:1px solid #68aeb4;color:#68aeb4;"
    "font-family:\"Source Han Sans CN\";font-size:13px;}"
    "QPushButton:hover{border-color:#068da1;color:#068da1;}"
    "QPushButton:pressed{border-color:#02c3e0;color:#02c3e0;}");
const QString kFilledStyle = QStringLiteral(
    "QPushButton{background-color:#00a2ba;border:none;color:#ffffff;"
    "font-family:\"Source Han Sans CN\";font-size:13px;}"
    "QPushButton:hover{background-color:#068da1;}"
    "QPushButton:pressed{background-color:#02c3e0;}");

// The dialog's background square; every child created after it lies on top of it.
QWidget *panel(QWidget *dialog, const QRect &geometry)
{
    auto *widget = new QWidget(dialog);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(geometry);
    widget->setStyleSheet(kPanelStyle);
    return widget;
}

// The object name is what connectSlotsByName matches to on_<name>_clicked, so "mOkBtn" reaches
// on_mOkBtn_clicked.
QPushButton *button(QWidget *dialog, const char *objectName, const QRect &geometry,
                    const QString &style, const QString &text)
{
    auto *result = new QPushButton(dialog);
    result->setObjectName(QLatin1String(objectName));
    result->setGeometry(geometry);
    result->setStyleSheet(style);
    result->setText(text);
    return result;
}

} // namespace

// Breaks a text every n characters. With n = 3, "abcdefg" becomes "abc\ndef\ng". A text whose
// length is a multiple of n ends with a newline ("abcdef" gives "abc\ndef\n"), and an n of 0 or
// less inserts nothing.
QString insertLineBreaks(const QString &text, int n)
{
    QString copy = text;
    if (copy.isEmpty())
        return copy;
    int position = n;
    // copy.size() is read again on each pass, so the bound grows with every inserted break.
    for (int i = 1; i < copy.size() + 1; ++i) {
        if (i == position) {
            copy.insert(i, QLatin1Char('\n'));
            // The extra 1 steps over the newline just inserted, so each line keeps n characters.
            position += n + 1;
        }
    }
    return copy;
}

GSMDialogWarningInfo::GSMDialogWarningInfo(const QString &title, const QString &content,
                                           std::function<void()> onOk,
                                           std::function<void()> onCancel)
    : title(title)
    , content(content)
    , onOk(std::move(onOk))
    , onCancel(std::move(onCancel))
{
}

// --- GSMDialogWarning ---------------------------------------------------------------

GSMDialogWarning::GSMDialogWarning(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    // Dialog type without a frame; the title and borders come from the dialog's own widgets.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_content->setWordWrap(true);
    // Centred once here; runWithInfo centres again before each run, so every run opens over the
    // main window's current place.
    centre();
}

void GSMDialogWarning::buildForm()
{
    setObjectName(QStringLiteral("GSMDialogWarning"));
    resize(370, 240);
    setWindowTitle(tr("提示"));
    panel(this, QRect(0, 0, 370, 240));
    auto *divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("widget_2"));
    divider->setGeometry(0, 53, 370, 1);
    divider->setStyleSheet(QStringLiteral("background-color: rgba(104, 174, 180, 0.07);"));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("mTitle"));
    m_title->setGeometry(110, 17, 150, 23);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"Source Han Sans CN\";font-size:20px;font-weight:normal;"
        "color:#68aeb4;background:transparent;}"));
    m_title->setText(tr("提示"));

    m_content = new QLabel(this);
    m_content->setObjectName(QStringLiteral("mContent"));
    m_content->setGeometry(66, 84, 238, 60);
    m_content->setAlignment(Qt::AlignCenter);
    m_content->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"PingFang SC Light\";font-size:14px;color:#68aeb4;"
        "background:transparent;}"));

    button(this, "mCancelBtn", QRect(62, 163, 120, 32), kOutlinedStyle, tr("取消"));
    button(this, "mOkBtn", QRect(189, 163, 120, 32), kFilledStyle, tr("确定"));
    QMetaObject::connectSlotsByName(this);
}

void GSMDialogWarning::centre()
{
    // The main window is looked up on the first call and kept for every later one.
    if (!m_mainWindow)
        m_mainWindow = getTopLevelMainWindow();
    moveToMainWindowCenter(this, m_mainWindow);
}

void GSMDialogWarning::showWarning(const QString &title, const QString &content,
                                   std::function<void()> onOk, std::function<void()> onCancel)
{
    runWithInfo(GSMDialogWarningInfo(title, content, std::move(onOk), std::move(onCancel)));
}

void GSMDialogWarning::runWithInfo(const GSMDialogWarningInfo &info)
{
    m_info = info;
    m_title->setText(info.title);
    // With n = 25, a 60-character text becomes lines of 25, 25 and 10 before the label's own word
    // wrap applies.
    m_content->setText(insertLineBreaks(info.content, 25));
    centre();
    // Blocks in a local event loop until a button closes the dialog; showWarning returns only
    // then.
    exec();
}

void GSMDialogWarning::on_mOkBtn_clicked()
{
    // The callback runs while the dialog is still open, before the stored info is cleared.
    if (m_info.onOk)
        m_info.onOk();
    clearAndClose();
}

void GSMDialogWarning::on_mCancelBtn_clicked()
{
    if (m_info.onCancel)
        m_info.onCancel();
    clearAndClose();
}

// Drops the texts and callbacks, along with anything the callbacks captured, so a later
// showWarning starts empty.
void GSMDialogWarning::clearAndClose()
{
    m_info.title.clear();
    m_info.content.clear();
    m_info.onOk = nullptr;
    m_info.onCancel = nullptr;
    // Closing hides the dialog, which ends the exec() started in runWithInfo.
    close();
}

// --- GSMDialogWarningDriverType -----------------------------------------------------

GSMDialogWarningDriverType::GSMDialogWarningDriverType(TransferModel model,
                                                       std::function<void(TransferModel)> onOk,
                                                       QWidget *parent)
    : GSMDialogBase(parent)
    , m_onOk(std::move(onOk))
{
    buildForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Centred only at construction; unlike GSMDialogWarning, it does not centre again before
    // showing.
    moveToMainWindowCenter(this);
    setModel(model);
}

void GSMDialogWarningDriverType::buildForm()
{
    setObjectName(QStringLiteral("GSMDialogWarningDriverType"));
    resize(370, 150);
    setWindowTitle(tr("提示"));
    panel(this, QRect(0, 0, 370, 150));
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(81, 21, 209, 48);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"Source Han Sans CN\";font-size:13px;color:#68aeb4;"
        "background:transparent;}"));
    label->setText(tr("当前配置与设备不匹配，可能会丢失部分数据，是否继续?"));
    button(this, "mCancelBtn", QRect(62, 86, 120, 32), kOutlinedStyle, tr("取消"));
    button(this, "mOkBtn", QRect(189, 86, 120, 32), kFilledStyle, tr("确定"));
    QMetaObject::connectSlotsByName(this);
}

void GSMDialogWarningDriverType::on_mOkBtn_clicked()
{
    // m_model is handed to the callback before the dialog closes.
    if (m_onOk)
        m_onOk(m_model);
    closeDialog();
}

void GSMDialogWarningDriverType::on_mCancelBtn_clicked()
{
    // Cancel runs no callback; it only closes.
    closeDialog();
}
