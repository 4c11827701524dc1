/*
 * Builds the centre's two confirm dialogs by hand and runs their answers. The reusable question
 * dialog stores the caller's title, text and two callbacks and blocks in exec. A button then runs
 * one callback, clears all four fields and closes, which ends exec. The item dialog passes a copy
 * of its record to its callback on OK and deletes itself through closeDialog after either button.
 * Both attach a veil that darkens the window behind them while they show.
 */
#include "widgets/gsmdialogwarning.h"

#include "widgets/centredialoglook.h"
#include "widgets/dialogveil.h"
#include "widgets/mainwindowlookup.h"

#include "common/mainthreadinstance.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

namespace {

const QString kPanelStyle = QStringLiteral("background-color: #092025;");
// A background panel the size of the form. It is made before the other children, so they stack
// above it.
QWidget *panel(QWidget *dialog, const QRect &geometry)
{
    auto *widget = new QWidget(dialog);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(geometry);
    widget->setStyleSheet(kPanelStyle);
    return widget;
}

} // namespace

QString insertLineBreaks(const QString &text, int n)
{
    // Example with n 3: "abcdef" gets a break after "abc". The next position, 7, counts that
    // break, and the loop reads the grown size, so a second break lands at the very end.
    QString copy = text;
    if (copy.isEmpty())
        return copy;
    int position = n;
    // The bound is read again each turn and grows with every break. With n below 1 the position is
    // never met, and nothing is inserted.
    for (int i = 1; i < copy.size() + 1; ++i) {
        if (i == position) {
            copy.insert(i, QLatin1Char('\n'));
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
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_content->setWordWrap(true);
    centre();
    // Attached once here, so every later exec of this reused object gets the veil.
    DialogVeil::attach(this);
}

GSMDialogWarning *GSMDialogWarning::instance()
{
    return MainThreadInstance<GSMDialogWarning>::instance("GSMDialogWarning",
                                                          [] { return new GSMDialogWarning(); });
}

void GSMDialogWarning::resetInstance()
{
    MainThreadInstance<GSMDialogWarning>::reset();
}

void GSMDialogWarning::buildForm()
{
    setObjectName(QStringLiteral("GSMDialogWarning"));
    resize(370, 240);
    setWindowTitle(tr("提示"));
    panel(this, QRect(0, 0, 370, 240));
    CentreDialogLook::divider(this, "widget_2", 53, 370);
    m_title = CentreDialogLook::title(this, "mTitle", QRect(110, 17, 150, 23), tr("提示"));
    // The question may name a configuration: shown as typed, never as rich text.
    m_title->setTextFormat(Qt::PlainText);

    m_content = new QLabel(this);
    m_content->setObjectName(QStringLiteral("mContent"));
    m_content->setGeometry(66, 84, 238, 60);
    m_content->setAlignment(Qt::AlignCenter);
    m_content->setTextFormat(Qt::PlainText);
    m_content->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"PingFang SC Light\";font-size:14px;color:#68aeb4;"
        "background:transparent;}"));

    CentreDialogLook::outlinedButton(this, "mCancelBtn", QRect(62, 163, 120, 32), tr("取消"));
    CentreDialogLook::filledButton(this, "mOkBtn", QRect(189, 163, 120, 32), tr("确定"));
    QMetaObject::connectSlotsByName(this);
}

void GSMDialogWarning::centre()
{
    // Looks the main window up only while none is held. The guarded pointer turns null if that
    // window goes, and the next call looks again.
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
    // Breaks the question every 25 characters before the word-wrapping label lays it out.
    m_content->setText(insertLineBreaks(info.content, 25));
    centre();
    // Blocks in a nested event loop until clearAndClose closes the dialog.
    exec();
}

void GSMDialogWarning::on_mOkBtn_clicked()
{
    // The callback runs while the dialog is still open and before its fields are cleared.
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

void GSMDialogWarning::clearAndClose()
{
    m_info.title.clear();
    m_info.content.clear();
    // Dropping the callbacks releases what they captured, so a later question cannot run them.
    m_info.onOk = nullptr;
    m_info.onCancel = nullptr;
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
    // Centred once, at construction, and not recentred when shown.
    moveToMainWindowCenter(this);
    DialogVeil::attach(this);
    // Runs last, after the form exists; fillFromModel does nothing here.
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
    CentreDialogLook::outlinedButton(this, "mCancelBtn", QRect(62, 86, 120, 32), tr("取消"));
    CentreDialogLook::filledButton(this, "mOkBtn", QRect(189, 86, 120, 32), tr("确定"));
    QMetaObject::connectSlotsByName(this);
}

void GSMDialogWarningDriverType::on_mOkBtn_clicked()
{
    // The callback receives a copy of the stored record.
    if (m_onOk)
        m_onOk(m_model);
    closeDialog();
}

void GSMDialogWarningDriverType::on_mCancelBtn_clicked()
{
    closeDialog();
}
