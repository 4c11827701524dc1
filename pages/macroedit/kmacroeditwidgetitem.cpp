/*
 * Turns one editor row record into a 42-pixel cell and lets pause and move cells edit their values
 * in place. Each cell builds a background widget named "mBg" and puts its labels or inputs on it.
 * updateView redraws the cell from m_data. startEdit opens an edit, and the end of that edit
 * writes the value back into m_data, redraws and emits sigItemEdited. Style sheets go through
 * setLook, so a cell is restyled only when its look changes.
 */
#include "pages/macroedit/kmacroeditwidgetitem.h"

#include "vocabulary/logging.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

const QString kKeyNormalLook = QStringLiteral(
    "QWidget{background-image: url(:/pictures/pictures/hong_anjianbeijing_hoven.png);}");
const QString kSelectedLook = QStringLiteral(
    "QWidget{background-image: url(:/pictures/pictures/hong_anjianbeijing_press.png);}");
const QString kFrameNormalLook = QStringLiteral(
    "QWidget{background-image: url(:/pictures/pictures/hong_anjiankuang_normal.png);}");
const QString kArrowDown = QStringLiteral(
    "QLabel{ background-image: url(:/pictures/pictures/hong_amjian_anxia.png) }");
const QString kArrowUp = QStringLiteral(
    "QLabel{ background-image: url(:/pictures/pictures/hong_amjian_taiqi.png) }");
const QString kSmallWhiteText = QStringLiteral(
    "font-size: 11px; color: #ffffff; border: none; background: transparent;");

// The key name's style, with its font size in pixels taken from keyLabel's length rule.
QString keyNameLook(int pixelSize)
{
    return QStringLiteral("QLabel{ font-size: %1px; color: #ffffff; background: transparent; }")
        .arg(pixelSize);
}

// Returns an empty string for any button value other than 1, 2 or 4, and updateView then leaves
// the label's previous look in place.
QString mousePictureLook(int button)
{
    const char *picture = button == 1 ? "hong_anjian_shubiaozuo.png"
                          : button == 2 ? "hong_anjian_shubiaoyou.png"
                          : button == 4 ? "hong_anjian_shubiaozhong.png"
                                        : nullptr;
    if (!picture)
        return QString();
    return QStringLiteral("QLabel{ background-image: url(:/pictures/pictures/%1) }")
        .arg(QLatin1String(picture));
}

// Inputs start disabled, so they cannot take focus or typing until a row's startEdit enables them.
QLineEdit *smallInput(QWidget *parent, const QString &name, const QRect &geometry,
                      const QString &text)
{
    auto *input = new QLineEdit(parent);
    input->setObjectName(name);
    input->setGeometry(geometry);
    input->setEnabled(false);
    input->setContextMenuPolicy(Qt::NoContextMenu);
    input->setStyleSheet(kSmallWhiteText);
    input->setText(text);
    return input;
}

QLabel *smallLabel(QWidget *parent, const QString &name, const QRect &geometry,
                   const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setStyleSheet(kSmallWhiteText);
    return label;
}

} // namespace

// --- The row ------------------------------------------------------------------

KMacroEditWidgetItem::KMacroEditWidgetItem(QWidget *parent)
    : QWidget(parent)
{
    // Every row is a square cell of kRowSize pixels, the same size as the grid pitch minus its
    // 10-pixel gap.
    resize(MacroEdit::kRowSize, MacroEdit::kRowSize);
}

KMacroEditWidgetItem::~KMacroEditWidgetItem() = default;

void KMacroEditWidgetItem::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from reaching the parent; the int value of the Qt button enum
    // is 1 for left, 2 for right and 4 for middle.
    event->accept();
    emit sigItemClicked(int(event->button()), this);
}

QWidget *KMacroEditWidgetItem::makeBackground(const QString &objectName, const QString &styleSheet)
{
    // Names the row itself; the child gets the fixed name "mBg" whatever the row's kind.
    setObjectName(objectName);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("mBg"));
    // Without WA_StyledBackground a plain QWidget would not paint the style sheet's background
    // image.
    background->setAttribute(Qt::WA_StyledBackground);
    background->setGeometry(0, 0, MacroEdit::kRowSize, MacroEdit::kRowSize);
    background->setStyleSheet(styleSheet);
    return background;
}

// --- Key and mouse-button rows ----------------------------------------------------

KMacroEditWidgetItemKB::KMacroEditWidgetItemKB(QWidget *parent)
    : KMacroEditWidgetItem(parent)
{
    mBg = makeBackground(QStringLiteral("KMacroEditWidgetItemKB"), kKeyNormalLook);
    mImg2 = new QLabel(mBg);
    mImg2->setObjectName(QStringLiteral("mImg2"));
    // The arrow starts in its pressed-key place at the bottom (y 28), matching updateArrow's
    // non-release branch.
    mImg2->setGeometry(17, 28, 7, 6);
    mImg2->setStyleSheet(
        QStringLiteral("background-image: url(:/pictures/pictures/hong_amjian_anxia.png)"));
    mImg = new QLabel(QStringLiteral("A"), mBg);
    mImg->setObjectName(QStringLiteral("mImg"));
    mImg->setGeometry(14, 1, 15, 28);
    mImg->setAlignment(Qt::AlignCenter);
    mImg->setStyleSheet(keyNameLook(20));
}

void KMacroEditWidgetItemKB::updateView()
{
    // Resets the background to the normal look, so a redraw also drops a selected look.
    setLook(mBg, kKeyNormalLook);
    if (m_data.eventType == MacroEditKey) {
        // Key text spans the full 42-pixel width, while the mouse picture below uses a 10 x 18
        // label.
        mImg->resize(42, 28);
        const MacroEdit::KeyLabel label = MacroEdit::keyLabel(m_data.value);
        mImg->setText(label.text);
        setLook(mImg, keyNameLook(label.pixelSize));
        updateArrow(m_data.isRelease);
    } else if (m_data.eventType == MacroEditMouseButton) {
        mImg->resize(10, 18);
        mImg->setText(QString());
        const QString look = mousePictureLook(m_data.value);
        if (!look.isEmpty())
            setLook(mImg, look);
        updateArrow(m_data.isRelease);
    } else {
        mImg->setText(QString());
        // Rows of any other type show neither a name nor an arrow.
        setLook(mImg2, QString());
    }
}

void KMacroEditWidgetItemKB::updateArrow(bool isRelease)
{
    const bool mouse = m_data.eventType == MacroEditMouseButton;
    if (isRelease) {
        // Released keys move the name down and the arrow to the top, for example a key name to (0,
        // 13) with the up arrow at (17, 7).
        mImg->move(mouse ? QPoint(16, 18) : QPoint(0, 13));
        mImg2->move(17, 7);
        setLook(mImg2, kArrowUp);
    } else {
        mImg->move(mouse ? QPoint(16, 7) : QPoint(0, 1));
        mImg2->move(17, 28);
        setLook(mImg2, kArrowDown);
    }
    // A row without a value shows no arrow.
    if (m_data.value == 0)
        setLook(mImg2, QString());
}

void KMacroEditWidgetItemKB::startEdit()
{
    // Clears the name, the picture and the arrow, so the cell is blank until updateView is called
    // again.
    mImg->setText(QString());
    setLook(mImg, QString());
    setLook(mImg2, QString());
}

void KMacroEditWidgetItemKB::setSelected(bool selected)
{
    setLook(mBg, selected ? kSelectedLook : kKeyNormalLook);
}

// --- Pause rows -------------------------------------------------------------------

KMacroEditWidgetItemDelay::KMacroEditWidgetItemDelay(QWidget *parent)
    : KMacroEditWidgetItem(parent)
{
    mBg = makeBackground(QStringLiteral("KMacroEditWidgetItemDelay"), kFrameNormalLook);
    // The input starts at "1000" and stays disabled until startEdit.
    mDelay = smallInput(mBg, QStringLiteral("mDelay"), QRect(5, 3, 34, 16),
                        QStringLiteral("1000"));
    mDelay->setAlignment(Qt::AlignCenter);
    // The validator limits typed text to whole numbers from 0 to kMaxPauseMs.
    mDelay->setValidator(new QIntValidator(0, MacroEdit::kMaxPauseMs, mDelay));
    mUnit = smallLabel(mBg, QStringLiteral("label"), QRect(10, 24, 21, 16),
                       QStringLiteral("秒"), Qt::AlignCenter);
    // editingFinished fires on Enter or when the input loses focus.
    connect(mDelay, &QLineEdit::editingFinished, this, &KMacroEditWidgetItemDelay::slotEditFinish);
}

void KMacroEditWidgetItemDelay::updateView()
{
    // Shows the pause in a readable unit: 1500 ms shows "1.50" with "秒", and 999 ms shows "999"
    // with "毫秒".
    const MacroEdit::PauseText shown = MacroEdit::pauseText(m_data.delay);
    mDelay->setText(shown.number);
    mUnit->setText(tr(shown.unit.toUtf8().constData()));
}

void KMacroEditWidgetItemDelay::startEdit()
{
    mDelay->setEnabled(true);
    mDelay->setFocus(Qt::OtherFocusReason);
    mDelay->selectAll();
    // Marks an open edit, so slotEditFinish acts only on an edit that startEdit began.
    mEditing = true;
}

void KMacroEditWidgetItemDelay::slotEditFinish()
{
    if (!mEditing)
        return;
    // The flag is cleared before disabling, because disabling takes the focus, which can emit
    // editingFinished again; that second call then returns at the guard.
    mEditing = false;
    mDelay->setEnabled(false);
    // The typed text is read as milliseconds; empty text reads as 0.
    m_data.delay = mDelay->text().toDouble();
    updateView();
    emit sigItemEdited(this);
}

void KMacroEditWidgetItemDelay::setSelected(bool selected)
{
    setLook(mBg, selected ? kSelectedLook : kFrameNormalLook);
}

// --- Move rows ----------------------------------------------------------------------

KMacroEditWidgetItemCoordinate::KMacroEditWidgetItemCoordinate(QWidget *parent)
    : KMacroEditWidgetItem(parent)
{
    mBg = makeBackground(QStringLiteral("KMacroEditWidgetItemCoordinate"), kFrameNormalLook);
    setContextMenuPolicy(Qt::NoContextMenu);
    // One validator, owned by the row, serves both inputs and allows -127 to 127.
    auto *validator = new QIntValidator(-127, 127, this);
    labelX = smallLabel(mBg, QStringLiteral("labelX"), QRect(0, 3, 15, 16), QStringLiteral("X:"),
                        Qt::AlignRight | Qt::AlignVCenter);
    mX = smallInput(mBg, QStringLiteral("mX"), QRect(15, 3, 27, 16), QStringLiteral("0"));
    labelY = smallLabel(mBg, QStringLiteral("labelY"), QRect(0, 24, 15, 16), QStringLiteral("Y:"),
                        Qt::AlignRight | Qt::AlignVCenter);
    mY = smallInput(mBg, QStringLiteral("mY"), QRect(15, 24, 27, 16), QStringLiteral("0"));
    for (QLineEdit *input : {mX, mY}) {
        input->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // With TabFocus a click does not focus the inputs; only Tab or startEdit's setFocus does.
        input->setFocusPolicy(Qt::TabFocus);
        input->setValidator(validator);
        // Moves the label while the user types, as the value's width changes.
        connect(input, &QLineEdit::textChanged, this, &KMacroEditWidgetItemCoordinate::textChanged);
        connect(input, &QLineEdit::returnPressed, this,
                &KMacroEditWidgetItemCoordinate::returnPressed);
    }
    // X and Y end separately: finishing X hands the focus to Y, and only finishing Y stores the
    // values.
    connect(mX, &QLineEdit::editingFinished, this, &KMacroEditWidgetItemCoordinate::slotEditFinishX);
    connect(mY, &QLineEdit::editingFinished, this, &KMacroEditWidgetItemCoordinate::slotEditFinishY);
}

void KMacroEditWidgetItemCoordinate::updateView()
{
    mX->setText(MacroEdit::shortNumber(m_data.x));
    // 0 - y, not -y: a zero move shows "0", never "-0".
    const float shownY = 0.0f - m_data.y;
    mY->setText(MacroEdit::shortNumber(shownY));
    // Placement uses the values truncated to whole numbers, the same as the typed text in
    // textChanged.
    placeLabel(labelX, mX, int(m_data.x));
    placeLabel(labelY, mY, int(shownY));
}

void KMacroEditWidgetItemCoordinate::placeLabel(QLabel *label, QLineEdit *input, int shown)
{
    const MacroEdit::MoveFieldPlace place = MacroEdit::moveFieldPlace(shown);
    label->move(place.labelX, label->y());
    input->move(place.inputX, input->y());
}

void KMacroEditWidgetItemCoordinate::textChanged(const QString &str)
{
    // Partial text such as "-" reads as 0, which takes the single-digit place.
    const int shown = str.toInt();
    // Only the focused field moves; unfocused changes, such as those from updateView, are placed
    // by updateView itself.
    if (mX->hasFocus())
        placeLabel(labelX, mX, shown);
    else if (mY->hasFocus())
        placeLabel(labelY, mY, shown);
}

void KMacroEditWidgetItemCoordinate::startEdit()
{
    mX->setEnabled(true);
    mY->setEnabled(true);
    mX->setFocus(Qt::OtherFocusReason);
    mX->selectAll();
}

void KMacroEditWidgetItemCoordinate::slotEditFinishX()
{
    qCDebug(lcUi) << "slotEditFinishX";
    mY->setFocus(Qt::OtherFocusReason);
    mY->selectAll();
}

void KMacroEditWidgetItemCoordinate::slotEditFinishY()
{
    // Disabling the inputs takes the focus from "mY", which reports the end
    // of an edit once more; only the first counts.
    if (!mY->isEnabled())
        return;
    qCDebug(lcUi) << "slotEditFinishY";
    constexpr int kLimit = 9999;
    const int x = mX->text().toInt();
    const int typedY = mY->text().toInt();
    // A value outside ±kLimit leaves the stored coordinate unchanged.
    if (x >= -kLimit && x <= kLimit)
        m_data.x = float(x);
    // Stores the negation of the typed Y: typing 5 stores -5, and updateView shows 0 - (-5) = 5.
    if (-typedY >= -kLimit && -typedY <= kLimit)
        m_data.y = float(-typedY);
    mX->setEnabled(false);
    mY->setEnabled(false);
    // Redraws before emitting, so listeners see the stored values already shown.
    updateView();
    emit sigItemEdited(this);
}

void KMacroEditWidgetItemCoordinate::setSelected(bool selected)
{
    setLook(mBg, selected ? kSelectedLook : kFrameNormalLook);
}
