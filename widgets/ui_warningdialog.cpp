/*
 * Builds the warning dialog's widgets in code. setupUi sizes and styles the dialog as a dark veil,
 * builds the message panel with its title, read-only text, buttons and check box, then builds the
 * progress panel, sets the translated texts and finally connects slots by object name. Every child
 * gets an object name because connectSlotsByName matches on_<objectName>_<signal> slots against
 * it, and the panel style sheets select on those names, so renaming an object breaks both. Each
 * child is created with a Qt parent, which owns and deletes it.
 */
#include "widgets/ui_warningdialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// The %1 takes an object name so that the ID selector paints only that panel and not the labels
// and buttons inside it.
const char *const kPanelStyle = "QWidget#%1{background-color: rgba(9, 32, 37, 0.89);}";

QString panelStyle(const char *objectName)
{
    // Example: panelStyle("WarningWidget") gives "QWidget#WarningWidget{background-color: ...}".
    return QString::fromLatin1(kPanelStyle).arg(QLatin1String(objectName));
}

} // namespace

void Ui_WarningDialog::setupUi(QDialog *dialog)
{
    // A name already set by the caller is kept, but only the name WarningDialog matches the veil
    // selector on the next lines.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("WarningDialog"));
    // 1200 x 730 is the size of the main window that the veil covers.
    dialog->resize(1200, 730);
    dialog->setStyleSheet(QStringLiteral("QWidget#WarningDialog\n{\nbackground:rgba(0,0,0,0.8);\n}"));
    setupMessagePanel(dialog);
    setupProgressPanel(dialog);
    retranslateUi(dialog);
    // This runs last, so every named child exists when the slots are matched.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_WarningDialog::setupMessagePanel(QDialog *dialog)
{
    WarningWidget = new QWidget(dialog);
    WarningWidget->setObjectName(QStringLiteral("WarningWidget"));
    // The panel is centred in the 1200 x 730 dialog: 415 + 370/2 = 600 and 245 + 240/2 = 365.
    WarningWidget->setGeometry(415, 245, 370, 240);
    WarningWidget->setStyleSheet(panelStyle("WarningWidget"));

    Title_Label = new QLabel(WarningWidget);
    Title_Label->setObjectName(QStringLiteral("Title_Label"));
    // The title spans the whole panel width, and its bottom border separates it from the message.
    Title_Label->setGeometry(0, 0, 370, 53);
    Title_Label->setAlignment(Qt::AlignCenter);
    Title_Label->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"SourceHanSansCN-Bold\";font-size:20px;color:#68aeb4;"
        "background:transparent;border-bottom:1px solid rgba(104,174,180,0.1);}"));

    WarningTextEdit = new QTextEdit(WarningWidget);
    WarningTextEdit->setObjectName(QStringLiteral("WarningTextEdit"));
    // The message is centred horizontally: 55 + 260 + 55 = 370.
    WarningTextEdit->setGeometry(55, 84, 260, 50);
    WarningTextEdit->setReadOnly(true);
    WarningTextEdit->setFrameShape(QFrame::NoFrame);
    WarningTextEdit->setAlignment(Qt::AlignHCenter);
    WarningTextEdit->setStyleSheet(QStringLiteral(
        "QTextEdit{background:transparent;color:#68aeb4;font-size:13px;border:none;}"));
    WarningTextEdit->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    setupMessageButtons();
}

void Ui_WarningDialog::setupMessageButtons()
{
    Cancle_Button = new QPushButton(WarningWidget);
    Cancle_Button->setObjectName(QStringLiteral("Cancle_Button"));
    // Cancel spans 62 to 182 and OK spans 188 to 308, so the pair is centred on 185, half of the
    // 370 panel width.
    Cancle_Button->setGeometry(62, 143, 120, 32);
    // These buttons never take keyboard focus, so no focus frame is drawn on them.
    Cancle_Button->setFocusPolicy(Qt::NoFocus);
    Cancle_Button->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;font-family:\"Source Han Sans CN Regular\";}"));

    OkButton = new QPushButton(WarningWidget);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(188, 143, 120, 32);
    OkButton->setFocusPolicy(Qt::NoFocus);
    OkButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid #00A2BA;background-color:#00A2BA;color:#ffffff;}"
        "QPushButton:hover{border:1px solid #068DA1;background-color:#068DA1;}"
        "QPushButton:pressed{border:1px solid #02C3E0;background-color:#02C3E0;}"));

    WakeUpMouseFailePushButton = new QPushButton(WarningWidget);
    WakeUpMouseFailePushButton->setObjectName(QStringLiteral("WakeUpMouseFailePushButton"));
    // The link sits in the panel's bottom-right corner, with its right edge at 361 and its bottom
    // at 230, inside the 370 x 240 panel.
    WakeUpMouseFailePushButton->setGeometry(230, 210, 131, 20);
    WakeUpMouseFailePushButton->setFlat(true);
    WakeUpMouseFailePushButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;background:transparent;color:#8c8c8c;}"
        "QPushButton:hover{color:#ffffff;}"));

    SupportButton = new QPushButton(WarningWidget);
    SupportButton->setObjectName(QStringLiteral("SupportButton"));
    // This position overlaps the title; WarningDialog moves the button when the Support layout
    // shows it.
    SupportButton->setGeometry(20, 20, 120, 32);
    SupportButton->setStyleSheet(QStringLiteral("QPushButton{background:transparent;}"));

    NoLongerRemindCheckBox = new QCheckBox(WarningWidget);
    NoLongerRemindCheckBox->setObjectName(QStringLiteral("NoLongerRemindCheckBox"));
    NoLongerRemindCheckBox->setGeometry(269, 202, 101, 18);
    NoLongerRemindCheckBox->setStyleSheet(QStringLiteral(
        "QCheckBox{font-size:14px;color:#66abb1;background:transparent;}"
        "QCheckBox:checked{color:#01c3e1;}"
        "QCheckBox::indicator:unchecked{border-image:url(:/pictures/pictures/zhu_cpi_xuanzhe_normal.png);}"
        "QCheckBox::indicator:checked{border-image:url(:/pictures/pictures/zhu_cpi_xuanzhe_press.png);}"));
}

void Ui_WarningDialog::setupProgressPanel(QDialog *dialog)
{
    UpdateWidget = new QWidget(dialog);
    UpdateWidget->setObjectName(QStringLiteral("UpdateWidget"));
    // WarningDialog moves the panel to its own position when it shows it.
    UpdateWidget->setGeometry(280, 471, 450, 101);
    UpdateWidget->setStyleSheet(panelStyle("UpdateWidget"));

    progressBar = new QProgressBar(UpdateWidget);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // The bar is 4 px tall and centred: 75 + 300 + 75 = 450.
    progressBar->setGeometry(75, 65, 300, 4);
    // A range of 0 to 0 puts QProgressBar into its busy, indeterminate mode, so it needs no
    // progress values.
    progressBar->setRange(0, 0);
    progressBar->setTextVisible(false);
    progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar{border:none;background-color:#616161;border-radius:8px;}"
        "QProgressBar::chunk{background-color:rgba(64,197,221,1);border-radius:8px;}"));

    updatingLabel = new QLabel(UpdateWidget);
    updatingLabel->setObjectName(QStringLiteral("updatingLabel"));
    updatingLabel->setGeometry(0, 10, 450, 41);
    updatingLabel->setAlignment(Qt::AlignCenter);
    updatingLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:13px;color:#68aeb4;background:transparent;}"));
}

void Ui_WarningDialog::retranslateUi(QDialog *dialog)
{
    // The "WarningDialog" context ties these strings to their translations. WarningDialog later
    // overwrites the OK and cancel texts for each warning.
    dialog->setWindowTitle(QCoreApplication::translate("WarningDialog", "Dialog"));
    Cancle_Button->setText(QCoreApplication::translate("WarningDialog", "取消"));
    OkButton->setText(QCoreApplication::translate("WarningDialog", "确定"));
    WakeUpMouseFailePushButton->setText(
        QCoreApplication::translate("WarningDialog", "唤醒失败?点我解决"));
    SupportButton->setText(QCoreApplication::translate("WarningDialog", "官方网站"));
    NoLongerRemindCheckBox->setText(QCoreApplication::translate("WarningDialog", "不再提示"));
}
