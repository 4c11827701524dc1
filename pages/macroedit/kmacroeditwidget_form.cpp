// The macro editor's form: the property buttons along the top, the row area,
// the action buttons below it, the scroll bar and the pop-up.

#include "pages/macroedit/kmacroeditwidget.h"

#include "pages/macroedit/kmacroeditmenu.h"
#include "pages/macroedit/myintvalidator.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Look of the four small selector buttons. The picture changes with the checked state, so each
// selector shows whether its property is on.
const QString kSelectorLook = QStringLiteral(
    "QPushButton{border: none; background-image: url(:/pictures/pictures/zhu_cpi_xuanzhe_normal.png);}"
    "QPushButton:checked{background-image: url(:/pictures/pictures/zhu_cpi_xuanzhe_press.png);}");
// Look of the text beside each selector. These text buttons are checkable too, so their colour
// follows the same checked state as their selector.
const QString kTextButtonLook = QStringLiteral(
    "QPushButton{border: none; background: transparent; text-align: left;"
    " font-family: \"Source Han Sans CN\"; font-size: 13px; color: #1f7382;}"
    "QPushButton:checked{color: #01c3e1;}");
// Look of cancel, record and OK. The disabled colour matters for mOKBtn, which is turned off while
// a row waits for its first input.
const QString kActionButtonLook = QStringLiteral(
    "QPushButton{font-family: \"Source Han Sans CN Regular\"; font-size: 13px; color: #b5e5e9;"
    " border: 1px solid #144e5b; background: #091f27; outline: none;}"
    "QPushButton:hover{background: #144e5b;}"
    "QPushButton:disabled{color: #3f6a70;}");
// Zero-height add-line and sub-line parts remove the arrow buttons, which leaves only a thin
// handle.
const QString kScrollBarLook = QStringLiteral(
    "QScrollBar:vertical{width: 3px; background: transparent; margin: 0px;}"
    "QScrollBar::handle:vertical{background: #01c3e1; border: 3px solid #01c3e1;}"
    "QScrollBar::handle:vertical:hover{background: #00B371; border-color: #00B371;}"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0px; border: none;}"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background: none;}"
    "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical{background: none;}");

// Builds the look of the repeat-count arrows from two file names under the pictures folder. For
// example, arrowLook("cpi_up_nr.png", "cpi_up_ov.png") shows cpi_up_nr.png normally and
// cpi_up_ov.png on hover.
QString arrowLook(const char *normal, const char *hovered)
{
    return QStringLiteral("QPushButton{border: none; background-color: #102f34;"
                          " image: url(:/pictures/pictures/%1);}"
                          "QPushButton:hover{background-color: #01c3e1;"
                          " image: url(:/pictures/pictures/%2);}")
        .arg(QLatin1String(normal), QLatin1String(hovered));
}

// Makes one child button. The object name is what connectSlotsByName matches to an
// on_<name>_clicked slot, so renaming a button unhooks its handler.
QPushButton *formButton(QWidget *parent, const char *name, const QRect &geometry,
                        const QString &look, bool checkable)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setStyleSheet(look);
    button->setCheckable(checkable);
    // With no focus, a click on these buttons leaves the keyboard focus where it was. Keys pressed
    // during a capture therefore keep reaching the editor's key handlers.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Builds every child before anything else uses them. The form pointers start as nullptr, and
// retranslate and connectSlotsByName need all named children to exist, so those two run last.
void KMacroEditWidget::setupForm()
{
    setObjectName(QStringLiteral("KMacroEditWidget"));
    resize(691, 552);
    // Lets the editor itself take the keyboard focus and so receive keyPressEvent and
    // keyReleaseEvent.
    setFocusPolicy(Qt::StrongFocus);

    setupPropertyButtons();

    mEditWidget = new QWidget(this);
    mEditWidget->setObjectName(QStringLiteral("mEditWidget"));
    mEditWidget->setGeometry(0, 64, 672, 414);
    // Without this attribute a plain QWidget does not paint a style-sheet background.
    mEditWidget->setAttribute(Qt::WA_StyledBackground);
    // Centred prompt inside the row area; its text is set in retranslate.
    mRecordTip = new QLabel(mEditWidget);
    mRecordTip->setObjectName(QStringLiteral("mRecordTip"));
    mRecordTip->setGeometry(255, 198, 200, 18);
    mRecordTip->setAlignment(Qt::AlignCenter);
    mRecordTip->setStyleSheet(QStringLiteral("color: #b5e5e9; font-size: 13px; background: transparent;"));

    setupActionButtons();

    mScrollBar = new QScrollBar(Qt::Vertical, this);
    mScrollBar->setObjectName(QStringLiteral("mScrollBar"));
    mScrollBar->move(668, 74);
    mScrollBar->setFixedSize(3, 385);
    mScrollBar->setMaximum(1);
    mScrollBar->setValue(1);
    mScrollBar->setStyleSheet(kScrollBarLook);
    // Only sliderMoved is connected, which is emitted when the user drags the handle. A value set
    // from code does not call slot_sliderMoved, and the slot itself ignores drags while capturing
    // or recording.
    connect(mScrollBar, &QScrollBar::sliderMoved, this, &KMacroEditWidget::slot_sliderMoved);

    // The pop-up stays hidden until a right click on a row. Its sigBtnClicked carries a command
    // name that slotMenuClicked compares with the MacroEdit::kCommand constants.
    mMenu = new KMacroEditMenu(this);
    connect(mMenu, &KMacroEditMenu::sigBtnClicked, this, &KMacroEditWidget::slotMenuClicked);
    mMenu->hide();

    retranslate();
    // Hooks clicked on the named buttons and editingFinished on lineEdit_CycleNum to the matching
    // on_ slots. Everything that follows depends on the object names set above.
    QMetaObject::connectSlotsByName(this);
}

void KMacroEditWidget::setupPropertyButtons()
{
    // Each property is a selector and a text button. The handlers for either button share one path
    // and keep both checked states equal.
    mIgnoreDelay = formButton(this, "mIgnoreDelay", QRect(0, 30, 16, 15), kSelectorLook, true);
    mIgnoreDelayText = formButton(this, "mIgnoreDelayText", QRect(23, 27, 127, 18), kTextButtonLook, true);
    mCycleNum = formButton(this, "mCycleNum", QRect(176, 30, 16, 15), kSelectorLook, true);
    mCycleNumText = formButton(this, "mCycleNumText", QRect(197, 27, 52, 18), kTextButtonLook, true);

    // The repeat count starts at "1". By now mMaxRepeat already holds its member initializer,
    // MacroEdit::kMaxRepeat.
    lineEdit_CycleNum = new QLineEdit(QStringLiteral("1"), this);
    lineEdit_CycleNum->setObjectName(QStringLiteral("lineEdit_CycleNum"));
    lineEdit_CycleNum->setGeometry(257, 25, 49, 22);
    lineEdit_CycleNum->setAlignment(Qt::AlignCenter);
    // Only a click puts the caret here, so Tab never moves the focus into the count box.
    lineEdit_CycleNum->setFocusPolicy(Qt::ClickFocus);
    lineEdit_CycleNum->setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit_CycleNum->setStyleSheet(QStringLiteral(
        "QLineEdit{font-size: 12px; color: #649196; background: #0a3036; border: none;}"));
    // Limits typed counts to whole numbers from 1 to mMaxRepeat. The line edit parents the
    // validator and so owns it.
    lineEdit_CycleNum->setValidator(new MyIntValidator(1, mMaxRepeat, lineEdit_CycleNum));

    // The arrows are not checkable; each click steps the count by one within 1..mMaxRepeat.
    mCycleUp = formButton(this, "mCycleUp", QRect(310, 25, 16, 11),
                          arrowLook("cpi_up_nr.png", "cpi_up_ov.png"), false);
    mCycleDown = formButton(this, "mCycleDown", QRect(310, 36, 16, 11),
                            arrowLook("cpi_lower_nr.png", "cpi_lower_ov.png"), false);
    mKeySwitch = formButton(this, "mKeySwitch", QRect(354, 30, 16, 15), kSelectorLook, true);
    mKeySwitchText = formButton(this, "mKeySwitchText", QRect(378, 27, 170, 18), kTextButtonLook, true);
    mPlay = formButton(this, "mPlay", QRect(574, 30, 16, 15), kSelectorLook, true);
    mPlayText = formButton(this, "mPlayText", QRect(598, 27, 78, 18), kTextButtonLook, true);
}

void KMacroEditWidget::setupActionButtons()
{
    // The object names tie these buttons to on_mCancelBtn_clicked, on_mStartRecodeBtn_clicked,
    // on_mOKBtn_clicked and on_mCleanBtn_clicked.
    mCancelBtn = formButton(this, "mCancelBtn", QRect(489, 493, 84, 32), kActionButtonLook, false);
    mStartRecodeBtn =
        formButton(this, "mStartRecodeBtn", QRect(530, 493, 124, 32), kActionButtonLook, false);
    mOKBtn = formButton(this, "mOKBtn", QRect(587, 493, 84, 32), kActionButtonLook, false);
    mCleanBtn = formButton(this, "mCleanBtn", QRect(637, 493, 32, 32),
                           QStringLiteral("QPushButton{border: none;"
                                          " background-image: url(:/pictures/pictures/hon_qingkong_normal.png);}"
                                          "QPushButton:hover{"
                                          " background-image: url(:/pictures/pictures/hon_qingkong_hoven.png);}"),
                           false);
}

// Sets every visible text through tr. It runs once at setup and again on each language change. The
// record button's text follows mRecording, so a language change during a recording still shows the
// stop wording.
void KMacroEditWidget::retranslate()
{
    mIgnoreDelayText->setText(tr("忽略时间之间的延迟"));
    mCycleNumText->setText(tr("循环次数"));
    mKeySwitchText->setText(tr("使用指派按键切换开/关播放"));
    mPlayText->setText(tr("按下时播放"));
    mRecordTip->setText(tr("请按下键盘/鼠标上的按键"));
    mCancelBtn->setText(tr("取消"));
    mOKBtn->setText(tr("确定"));
    mStartRecodeBtn->setText(mRecording ? tr("停止录制") : tr("开始录制"));
}

void KMacroEditWidget::changeEvent(QEvent *event)
{
    // Qt sends LanguageChange when a translator is installed or removed. The base class still
    // receives the event afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
