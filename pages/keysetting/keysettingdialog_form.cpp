// The form of the button assignment dialog: the panel, its title, tabs,
// pages and buttons at their design places.

#include "pages/keysetting/keysettingdialog.h"

#include "pages/macrotree/kmacromenumovefolder.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "widgets/formchild.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// The dialog is a dim layer as large as the main window it covers; the panel sits inside it.
constexpr int kDialogWidth = 1200;
constexpr int kDialogHeight = 729;
// The stack is inset by this margin on both sides of the panel: 428 - 2 * 39 = 350 pixels wide.
constexpr int kPageMargin = 39;
constexpr int kPanelWidth = 428;
constexpr int kPageHeight = 168;

// The ID selector matches only the dialog itself, so its children do not inherit the 0.74 alpha
// black that dims the window beneath.
const char kDialogStyle[] = "QWidget#KeySettingDialog\n{\n\tbackground-color: rgba(0,0,0,0.74);\n}\n";

// The panel, and light texts on it (the macro chooser has its own sheet).
const char kPanelStyle[] =
    "QWidget#widget{background-color:#092025;}"
    "QPushButton#ShowTitleButton{border:none;background:transparent;color:#b5e5e9;font-size:16px;}"
    "QLabel,QCheckBox{color:#b5e5e9;background:transparent;}"
    "QLabel#TrueMouseValueLabel{color:#01c3e1;}"
    "QCheckBox::indicator{width:13px;height:13px;}"
    "QCheckBox::indicator:unchecked{border-image:url(:/pictures/pictures/zhu_cpi_xuanzhe_normal.png);}"
    "QCheckBox::indicator:checked{border-image:url(:/pictures/pictures/zhu_cpi_xuanzhe_press.png);}"
    "QLineEdit{color:#01c3e1;background-color:#0d2a30;border:1px solid #144e5b;}"
    "QListWidget{border:none;background:transparent;color:#b5e5e9;outline:0px;}"
    "QListWidget::item{padding:3px 8px;}"
    "QListWidget::item:hover{background-color:rgba(1,195,225,0.08);}"
    "QListWidget::item:selected{color:#00e8ff;background-color:#1f4a52;}"
    "QScrollBar:vertical{width:4px;background:transparent;}"
    "QScrollBar::handle:vertical{min-height:20px;background-color:#01c3e1;border-radius:2px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}";

// No box takes keyboard focus, so key presses are not taken by a focused box and stay with the
// dialog, which captures every key on the key page.
QCheckBox *modifierBox(QWidget *page, const char *name, const QString &text, const QRect &geometry)
{
    auto *box = formChild<QCheckBox>(page, name, geometry);
    box->setText(text);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// All three tabs share y 77 and an 82 by 24 size; their x values 79, 173 and 267 step by 94, which
// leaves 12 pixels between tabs.
QPushButton *tabButton(QWidget *panel, const char *name, int x)
{
    auto *button = formChild<QPushButton>(panel, name, QRect(x, 77, 82, 24));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The stack and its three pages must exist before the page builders run, because they size their
// widgets to m_stack->width() and fetch pages by Page index.
void KeySettingDialog::buildForm()
{
    setObjectName(QStringLiteral("KeySettingDialog"));
    resize(kDialogWidth, kDialogHeight);
    setStyleSheet(QLatin1String(kDialogStyle));
    // Set on the dialog, this font at 12 points is inherited by every child that sets no font of
    // its own.
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(12);
    setFont(font);
    setContextMenuPolicy(Qt::NoContextMenu);

    // The panel is centred across the dialog: (1200 - 428) / 2 = 386.
    m_panel = formChild<QWidget>(this, "widget", QRect(386, 187, kPanelWidth, 360));
    m_panel->setStyleSheet(QLatin1String(kPanelStyle));
    // A plain QWidget paints a style sheet background only with this attribute; without it the
    // panel's #092025 fill would not be drawn.
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_titleButton = formChild<QPushButton>(m_panel, "ShowTitleButton", QRect(0, 0, kPanelWidth, 67));
    m_titleButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton = formChild<QPushButton>(m_panel, "CloseBattaryButton", QRect(379, 25, 13, 11));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;border-image:url(:/pictures/pictures/zhu_guangbi_normal.png);}"
        "QPushButton:hover{border-image:url(:/pictures/pictures/zhu_guangbi_hover.png);}"));
    // An 8 pixel strip between the title (0 to 67) and the tabs at 77; setKeyStateAndText picks
    // its picture.
    m_frame = formChild<QFrame>(m_panel, "frame", QRect(0, 67, kPanelWidth, 8));
    m_keyTab = tabButton(m_panel, "ConbinationKeyButton", 79);
    m_macroTab = tabButton(m_panel, "MarcoEditButton", 173);
    m_functionTab = tabButton(m_panel, "BasicFunctionButton", 267);

    // The pages start at y 116, below the tabs, which end at 77 + 24 = 101.
    m_stack = formChild<QStackedWidget>(m_panel, "stackedWidget",
                                   QRect(kPageMargin, 116, kPanelWidth - 2 * kPageMargin, kPageHeight));
    m_stack->setStyleSheet(QStringLiteral("QStackedWidget#stackedWidget{background-color:#081416;}"));
    // Pages are added in Page enum order (0 key, 1 macro, 2 basic function); a different order
    // would hand each build call, and each setPage index, the wrong page.
    const char *pageNames[] = {"page", "page_2", "page_4"};
    for (const char *name : pageNames) {
        auto *page = new QWidget(m_stack);
        page->setObjectName(QLatin1String(name));
        m_stack->addWidget(page);
    }
    buildKeyPage(m_stack->widget(KeyPage));
    buildMacroPage(m_stack->widget(MacroPage));
    buildBasicFunctionPage(m_stack->widget(BasicFunctionPage));

    // The bottom row: restore and OK are 84 wide with 14 pixels between them (207 + 84 = 291, then
    // 305).
    m_disableBox = formChild<QCheckBox>(m_panel, "ForbidenPressKeyCheckBox", QRect(40, 311, 81, 20));
    m_disableBox->setFocusPolicy(Qt::NoFocus);
    m_restoreButton = formChild<QPushButton>(m_panel, "BackToDefalutButton", QRect(207, 305, 84, 28));
    m_restoreButton->setFocusPolicy(Qt::NoFocus);
    m_okButton = formChild<QPushButton>(m_panel, "OKButton", QRect(305, 305, 84, 28));
    m_okButton->setFocusPolicy(Qt::NoFocus);
    // The program's style sheet gives buttons whose property reads "true"
    // the confirm look (a property of 1 reads "1" and would not match).
    m_okButton->setProperty("OkButton", true);
    m_valueLabel = formChild<QLabel>(m_panel, "TrueMouseValueLabel", QRect(15, 45, 132, 20));
    // Each state places the label so that its middle lies over the notch of
    // the frame picture below it.
    m_valueLabel->setAlignment(Qt::AlignCenter);

    // Each control reaches its slot through these explicit function-pointer connections, one per
    // clickable control.
    connect(m_closeButton, &QPushButton::clicked, this, &KeySettingDialog::on_CloseBattaryButton_clicked);
    connect(m_keyTab, &QPushButton::clicked, this, &KeySettingDialog::on_ConbinationKeyButton_clicked);
    connect(m_macroTab, &QPushButton::clicked, this, &KeySettingDialog::on_MarcoEditButton_clicked);
    connect(m_functionTab, &QPushButton::clicked, this, &KeySettingDialog::on_BasicFunctionButton_clicked);
    connect(m_okButton, &QPushButton::clicked, this, &KeySettingDialog::on_OKButton_clicked);
    connect(m_restoreButton, &QPushButton::clicked, this, &KeySettingDialog::on_BackToDefalutButton_clicked);
}

// Boxes stack at x 48 in Ctrl, Alt, Shift, Win order; countModifyValue weighs them 1 Ctrl, 2
// Shift, 4 Alt, 8 Win, independent of this order.
void KeySettingDialog::buildKeyPage(QWidget *page)
{
    m_ctrlBox = modifierBox(page, "CtrlCheckBox", QStringLiteral("Ctrl"), QRect(48, 27, 51, 20));
    m_altBox = modifierBox(page, "AltCheckBox", QStringLiteral("Alt"), QRect(48, 56, 51, 20));
    m_shiftBox = modifierBox(page, "ShiftCheckBox", QStringLiteral("Shift"), QRect(48, 86, 61, 20));
    m_winBox = modifierBox(page, "WinCheckBox", QStringLiteral("Win"), QRect(48, 116, 51, 20));
    auto *plus = new QLabel(QStringLiteral("+"), page);
    plus->setObjectName(QStringLiteral("label"));
    plus->move(155, 69);
    // The plus sign gets its size from its text rather than a fixed rectangle.
    plus->adjustSize();
    m_keyEdit = formChild<QLineEdit>(page, "KeyCombinationLineEdit", QRect(183, 66, 113, 24));
    // The edit is disabled and takes no focus: it only shows the captured key, and typing goes to
    // the dialog's keyPressEvent, never into the edit.
    m_keyEdit->setEnabled(false);
    m_keyEdit->setFocusPolicy(Qt::NoFocus);
    m_keyEdit->setAlignment(Qt::AlignCenter);
}

void KeySettingDialog::buildMacroPage(QWidget *page)
{
    // The macro tree fills the whole page, with no header and no horizontal scroll bar.
    m_macroTree = formChild<KMacroTreeWidget>(page, "treeWidget_Macro", QRect(0, 0, m_stack->width(), kPageHeight));
    m_macroTree->header()->hide();
    m_macroTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_macroTree->setStyleSheet(macroTreeStyleSheet());
}

void KeySettingDialog::buildBasicFunctionPage(QWidget *page)
{
    m_functionList = formChild<QListWidget>(page, "BasicFuctionListWidget", QRect(0, 0, m_stack->width(), 171));
    // Only the list's vertical scroll bar loses its context menu here; the dialog as a whole
    // refuses context menus.
    m_functionList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}
