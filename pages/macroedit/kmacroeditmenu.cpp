/*
 * Builds the pop-up of the macro editor: three first-level buttons (delete, change, add) and three
 * second-level buttons that show only while it is expanded, all six in one button group whose
 * clicks become a command word. Hovering "添加" widens the pop-up and shows the second level, and
 * hovering "修改" or "删除" narrows it again. Each width change runs place(), which takes the button
 * positions, the offset from the anchor and the side of the add pictures from
 * MacroEdit::popupLayout for the placement and expansion. place() also records the row square that
 * paintEvent leaves open. showAt stores the anchor and placement first, because expand and
 * collapse reuse them.
 */
#include "pages/macroedit/kmacroeditmenu.h"

#include "pages/macroedit/macroeditrules.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The second-level buttons start at x 106, so only the expanded width of 156 holds them (106 + 42
// = 148), while the collapsed width of 100 cuts them off.
constexpr int kCollapsedWidth = 100;
constexpr int kExpandedWidth = 156;
// Tall enough for the third row: the coordinate button ends at 58 + 23 = 81.
constexpr int kHeight = 84;
// The panel behind the buttons: the tree menus' colours, kept clear of the
// row it belongs to by a small gap.
const QColor kPanelFill(0x0d, 0x2a, 0x30);
const QColor kPanelBorder(0x14, 0x4e, 0x5b);
// The hole around the row grows by this much on each side, so a row square of side s leaves a hole
// s + 6 wide.
constexpr int kRowGap = 3;
constexpr qreal kPanelRadius = 3;

// %1 is the picture shown normally and %2 the one shown under the pointer, both looked up in the
// resource folder.
QString buttonLook(const QString &normal, const QString &hovered)
{
    return QStringLiteral(
               "QPushButton{border: none; background-image: url(:/pictures/pictures/%1);"
               " font-family: \"Source Han Sans CN\"; font-size: 11px; color: #b5e5e9;}"
               "QPushButton:hover{background-image: url(:/pictures/pictures/%2);}")
        .arg(normal, hovered);
}

// The object name set here is what MacroEdit::commandOfButton later turns into the command word.
// No focus, so a click leaves keyboard focus where it was.
template <typename Button>
Button *menuButton(QWidget *parent, const char *name, const QRect &geometry, const QString &look)
{
    auto *button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(look);
    return button;
}

} // namespace

KMacroEditMenuButton::KMacroEditMenuButton(QWidget *parent)
    : QPushButton(parent)
{
}

// The base handler runs first, then sigEnter, which drives expand or collapse.
void KMacroEditMenuButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    emit sigEnter();
}

void KMacroEditMenuButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    emit sigLeave();
}

KMacroEditMenu::KMacroEditMenu(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KMacroEditMenu"));
    // Starts at the expanded size; the collapse() at the end of the constructor narrows it.
    resize(kExpandedWidth, kHeight);
    setStyleSheet(QStringLiteral("background-color: transparent"));

    mDelete = menuButton<KMacroEditMenuButton>(
        this, "mDelete", QRect(4, 59, 34, 20),
        buttonLook(QStringLiteral("hon_delete_Button_nr.png"), QStringLiteral("hon_delete_Button_ov.png")));
    // Left without a look because setAddPictures styles it two lines below.
    mAdd = menuButton<KMacroEditMenuButton>(this, "mAdd", QRect(54, 0, 42, 23), QString());
    mChange = menuButton<KMacroEditMenuButton>(
        this, "mChange", QRect(55, 29, 42, 23),
        buttonLook(QStringLiteral("hon_modify_Button_nr.png"), QStringLiteral("hon_modify_Button_ov.png")));
    const QString otherLook =
        buttonLook(QStringLiteral("hon_Other_Button_nr.png"), QStringLiteral("hon_Other_Button_ov.png"));
    mAddKey = menuButton<QPushButton>(this, "mAddKey", QRect(106, 0, 42, 23), otherLook);
    mAddDelay = menuButton<QPushButton>(this, "mAddDelay", QRect(106, 29, 42, 23), otherLook);
    mAddCoordinate = menuButton<QPushButton>(this, "mAddCoordinate", QRect(106, 58, 42, 23), otherLook);
    // Right-side pictures, which matches the default of mLeftPictures.
    setAddPictures(false);
    retranslate();

    // Only entering is connected: sigLeave is not, so the pop-up stays expanded while the pointer
    // moves from "添加" to the second level.
    connect(mAdd, &KMacroEditMenuButton::sigEnter, this, &KMacroEditMenu::expand);
    connect(mChange, &KMacroEditMenuButton::sigEnter, this, &KMacroEditMenu::collapse);
    connect(mDelete, &KMacroEditMenuButton::sigEnter, this, &KMacroEditMenu::collapse);

    mGroup = new QButtonGroup(this);
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(mDelete), static_cast<QAbstractButton *>(mAdd),
          static_cast<QAbstractButton *>(mChange), static_cast<QAbstractButton *>(mAddKey),
          static_cast<QAbstractButton *>(mAddDelay), static_cast<QAbstractButton *>(mAddCoordinate)})
        mGroup->addButton(button);
    connect(mGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &KMacroEditMenu::slotBtnClicked);

    // Collapses at the default anchor (0, 0) and placement 0 until showAt gives real ones.
    collapse();
}

void KMacroEditMenu::retranslate()
{
    // Only the visible texts are translated; the command words come from the object names.
    mDelete->setText(tr("删除"));
    mAdd->setText(tr("添加"));
    mChange->setText(tr("修改"));
    mAddKey->setText(tr("按键"));
    mAddDelay->setText(tr("延迟"));
    mAddCoordinate->setText(tr("坐标"));
}

void KMacroEditMenu::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Remembers the side so that place() restyles the add button only when the side changes.
void KMacroEditMenu::setAddPictures(bool left)
{
    mLeftPictures = left;
    const QString suffix = left ? QStringLiteral("_Left.png") : QStringLiteral(".png");
    mAdd->setStyleSheet(buttonLook(QStringLiteral("hon_Add_Button_nr") + suffix,
                                   QStringLiteral("hon_Add_Button_ov") + suffix));
}

void KMacroEditMenu::slotBtnClicked(QAbstractButton *button)
{
    // "添加" only opens the second level, by hovering.
    if (button == mAdd)
        return;
    // The object name, not the translated text, so the word is the same in any language.
    const QString command = MacroEdit::commandOfButton(button->objectName());
    // The pop-up is collapsed and hidden before the command goes out.
    hideMenu();
    emit sigBtnClicked(command);
}

void KMacroEditMenu::showAt(const QPoint &pos, int placement)
{
    // Collapsing first makes each showing start narrow; that call still places at the old anchor,
    // and the place() below then uses the new one.
    collapse();
    mAnchor = pos;
    mPlacement = placement;
    place(mAnchor, mPlacement);
    show();
}

void KMacroEditMenu::expand()
{
    mExpanded = true;
    // mExpanded is set before place(), because the layout depends on it.
    resize(kExpandedWidth, height());
    place(mAnchor, mPlacement);
    for (QPushButton *button : {mAddKey, mAddDelay, mAddCoordinate})
        button->show();
}

void KMacroEditMenu::collapse()
{
    mExpanded = false;
    resize(kCollapsedWidth, height());
    place(mAnchor, mPlacement);
    for (QPushButton *button : {mAddKey, mAddDelay, mAddCoordinate})
        button->hide();
}

void KMacroEditMenu::hideMenu()
{
    collapse();
    hide();
}

void KMacroEditMenu::place(const QPoint &anchor, int placement)
{
    const MacroEdit::PopupLayout layout = MacroEdit::popupLayout(placement, mExpanded);
    // An unknown placement returns here, before any button or the pop-up moves.
    if (!layout.valid)
        return;
    mDelete->move(layout.deleteButton);
    mChange->move(layout.changeButton);
    mAdd->move(layout.addButton);
    mAddKey->move(layout.addKey);
    mAddDelay->move(layout.addDelay);
    mAddCoordinate->move(layout.addCoordinate);
    if (layout.leftPictures != mLeftPictures)
        setAddPictures(layout.leftPictures);
    move(anchor + layout.offset);
    // The row lies at the anchor, that is at -offset inside the pop-up.
    mRowArea = QRect(-layout.offset, QSize(MacroEdit::kRowSize, MacroEdit::kRowSize));
    update();
}

void KMacroEditMenu::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // One panel behind all the buttons, cut away around the row, so the
    // row stays in sight and nothing else shows between the buttons.
    QPainterPath panel;
    // The half-pixel inset puts the 1-pixel border on pixel centres inside the widget. The hole
    // below is widened by the gap plus half a pixel.
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius, kPanelRadius);
    QPainterPath row;
    row.addRect(QRectF(mRowArea.adjusted(-kRowGap, -kRowGap, kRowGap, kRowGap)).adjusted(-0.5, -0.5, 0.5, 0.5));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kPanelBorder, 1));
    painter.setBrush(kPanelFill);
    // Subtracting the row leaves a ring open around it, so the row underneath stays visible.
    painter.drawPath(panel.subtracted(row));
}
