// The firmware update dialog: its form, the tile row, choosing the model,
// the buttons and the close countdown. The routes are in
// updatemousedialog_routes.cpp.

#include "pages/updatemousedialog.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/programstarter.h"
#include "config/mouseconfigcontrol.h"
#include "device/firmware/productidwrite.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"
#include "pages/mousewidget.h"
#include "widgets/texthelpers.h"
#include "vocabulary/warnings.h"
#include "vocabulary/logging.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace Names = AnalyticsEventNames;

namespace {

const QString kScreenName = QStringLiteral("更新界面");

// The locked look gives the update button a gray border and the unlocked look a blue one; both are
// otherwise the same.
const QString kLockedLook = QStringLiteral(
    "QPushButton{background-color: rgba(63, 197, 221, 0.2);border:  1px solid gray;color:white;}"
    "QPushButton:hover{ background-color: rgba(63, 197, 221, 0.2);border:  1px solid white;color:white; }"
    "QPushButton:press{background-color: #3fc5dd;border:  1px solid white;color:white;}");
const QString kUnlockedLook = QStringLiteral(
    "QPushButton{background-color: rgba(63, 197, 221, 0.2);border:  1px solid #3fc5dd;color:white;}"
    "QPushButton:hover{background-color: rgba(63, 197, 221, 0.2);border:  1px solid white;color:white;}"
    "QPushButton:press{background-color: #3fc5dd;border:  1px solid white;color:white;}");

// The side name picks the arrow picture; the plain picture is used normally, and the hover picture
// on hover or press.
QString arrowLook(const char *side)
{
    return QStringLiteral(
               "QPushButton{background:transparent;border:none;"
               "border-image: url(:/pictures/pictures/shengji_%1_n.png);}"
               "QPushButton:hover,QPushButton:pressed{"
               "border-image: url(:/pictures/pictures/shengji_%1_y.png);}")
        .arg(QLatin1String(side));
}

// The burner's two models, KR64 and K420. Their row has five positions: the
// KR64's tile at 2, the K420's at 3, none at the others, and a chosen model
// is shown at its type number (7 and 8 land on their tiles). After
// construction the KR64's tile is in the row while position 9 is shown.
const QList<int> kBurnerModels{KR64, K420};
constexpr int kBurnerRowPositions = 5;
constexpr int kBurnerRowFirstTile = 2;
constexpr int kBurnerRowShownAtStart = 9;

QPushButton *addButton(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpdateMouseDialog::UpdateMouseDialog(QWidget *parent)
    : QDialog(parent)
{
    // The id of the device present when the dialog opens decides, in buildTileRow, which row the
    // dialog builds, so it is read before the row is made.
    if (const MouseConfigControl *control = MouseConfigControl::instance())
        m_openProductId = control->getMousePid();
    buildForm();
    setWindowFlags(Qt::FramelessWindowHint);
    buildTileRow();
    // The row widget is moved and resized after the form is built, so these values override the
    // geometry that buildForm gave it.
    m_rowWidget->move(187, 170);
    m_rowWidget->resize(826, 344);

    // Both timers are made here with their default intervals; setCountdownIntervals can change
    // them, and only startCountdown starts them.
    m_tickTimer = new QTimer(this);
    m_tickTimer->setInterval(kTickMs);
    connect(m_tickTimer, &QTimer::timeout, this, &UpdateMouseDialog::slot_shortTimeOut);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setInterval(kCloseMs);
    connect(m_closeTimer, &QTimer::timeout, this, &UpdateMouseDialog::slot_longTimeOut);

    m_timeLabel->hide();
    m_closeWidgetLabel->hide();
    setLabelTextElided(m_closeWidgetLabel, tr("后将关闭该界面"));
    setLabelTextElided(m_warningLabel, tr("当前固件版本") + QStringLiteral(":"));
    setButtonTextElided(m_updateButton, tr("升级"), 0.8);
    // Slots named on_<objectName>_clicked are bound here by object name, so the names given in
    // buildForm and addButton must keep matching those slots.
    QMetaObject::connectSlotsByName(this);
}

UpdateMouseDialog::~UpdateMouseDialog()
{
    // Tiles out of the row have no parent.
    for (MouseWidget *tile : qAsConst(m_tiles)) {
        // A tile in the row is owned by the row widget and deleted with it; a tile that was never
        // shown, or was taken out of the row, has no parent and is deleted here, so no tile is
        // freed twice.
        if (!tile->parent())
            delete tile;
    }
}

QLabel *UpdateMouseDialog::addBottomLabel(const char *name, const QRect &geometry)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(QFont(QStringLiteral("Source Han Sans CN 6")));
    label->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"Source Han Sans CN Medium\";color:#68aeb4;background:transparent;}"));
    return label;
}

void UpdateMouseDialog::buildForm()
{
    setObjectName(QStringLiteral("UpdateMouseDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(1200, 730);
    setStyleSheet(QStringLiteral("QDialog#UpdateMouseDialog{background: rgba(0, 0, 0,0.5);}"));

    auto *veil = new QWidget(this);
    veil->setObjectName(QStringLiteral("widget"));
    veil->setGeometry(0, 0, 1200, 730);
    veil->setStyleSheet(QStringLiteral("QWidget#widget{background: rgba(0, 0, 0,0.8);}"));
    addButton(veil, "MoustToLeftButton", QRect(70, 341, 17, 28))->setStyleSheet(arrowLook("zuo"));
    addButton(veil, "MoustToRightButton", QRect(1103, 341, 17, 28))->setStyleSheet(arrowLook("you"));
    auto *cableNote = new QLabel(tr("需要连接数据线升级"), veil);
    cableNote->setObjectName(QStringLiteral("warningLabel_2"));
    cableNote->setGeometry(517, 570, 167, 20);
    cableNote->setAlignment(Qt::AlignCenter);
    cableNote->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"Source Han Sans CN Regular\";font-size:12px;color:#68aeb4;"
        "background:transparent;}"));
    // The layout keeps at most one tile at a time, because every move takes the shown tile out
    // before it adds the next one.
    m_rowWidget = new QWidget(veil);
    m_rowWidget->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    m_rowWidget->setGeometry(190, 170, 841, 351);
    m_row = new QHBoxLayout(m_rowWidget);
    m_row->setObjectName(QStringLiteral("horizontalLayout"));
    m_row->setSpacing(30);
    m_row->setContentsMargins(0, 0, 0, 0);

    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("UpdateWarningLabel"));
    title->setGeometry(162, 55, 898, 48);
    title->setStyleSheet(QStringLiteral(
        "QLabel{font-family:\"FZSKJW--GB1-0\";font-size:20px;color:#d84a4a;"
        "border-image: url(:/pictures/pictures/sj_SimplifiedChinese.png);}"));

    m_updateButton = addButton(this, "updateFirmwareButton", QRect(517, 598, 167, 36));
    m_updateButton->setFont(QFont(QStringLiteral("Source Han Sans CN 12")));
    m_updateButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-color:#00A2BA;border:1px solid #00A2BA;color:white;"
        "font-size:14px;font-family:\"Source Han Sans CN Bold\";}"
        "QPushButton:hover{background-color:#068DA1;border:1px solid #068DA1;}"
        "QPushButton:pressed{background-color:#02C3E0;border:1px solid #02C3E0;}"));
    m_closeButton = addButton(this, "closeButton", QRect(1103, 72, 16, 14));
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;border-image: url(:/pictures/pictures/zhu_guangbi_normal.png);}"
        "QPushButton:hover{border-image: url(:/pictures/pictures/zhu_guangbi_hover.png);}"
        "QPushButton:pressed{border-image: url(:/pictures/pictures/zhu_guangbi_press.png);}"));

    m_timeLabel = addBottomLabel("timeLabel", QRect(30, 680, 51, 21));
    // The label starts at the full countdown, for example "5s" if kCountdownSeconds is 5.
    m_timeLabel->setText(QStringLiteral("%1s").arg(kCountdownSeconds));
    m_closeWidgetLabel = addBottomLabel("closeWidgetLabel", QRect(70, 680, 451, 21));
    m_warningLabel = addBottomLabel("warningLabel", QRect(930, 680, 151, 21));
    m_versionLabel = addBottomLabel("versionLabel", QRect(1080, 680, 91, 21));
    m_versionLabel->setText(QStringLiteral("unknown"));
}

// --- State ---------------------------------------------------------------------------

void UpdateMouseDialog::setUpdateState(bool isChangeable, bool isLocalUpdateState)
{
    m_isChangeable = isChangeable;
    m_isLocalUpdateState = isLocalUpdateState;
}

void UpdateMouseDialog::setCountdownIntervals(int tickMs, int closeMs)
{
    // Only the intervals change; a countdown that is already running keeps going with the new
    // values.
    m_tickTimer->setInterval(tickMs);
    m_closeTimer->setInterval(closeMs);
}

bool UpdateMouseDialog::isBurnerRunning() const
{
    return m_burner && m_burner->isRunning();
}

void UpdateMouseDialog::setFirmwareVersion(QString version)
{
    m_versionLabel->setText(QStringLiteral("0.0.") + version);
    if (version.toInt() == 3 && m_mouseType == 10)
        slot_runUpdateExe();
}

// --- Tile row --------------------------------------------------------------------------

bool UpdateMouseDialog::isForBootDevice() const
{
    return bootDeviceLine(m_openProductId) != ModelLine::None;
}

void UpdateMouseDialog::buildTileRow()
{
    // The row's kind is decided once, from the id read in the constructor; setCurrentMouseType
    // uses the same test to refuse types.
    if (isForBootDevice()) {
        // The models whose firmware the boot device takes, one position each.
        const QList<int> models = mouseTypesOfLine(bootDeviceLine(m_openProductId));
        // Here positions are tile indexes: the first tile is at 0 and is shown at the start, and a
        // chosen type is mapped to its tile's index rather than to its type number.
        m_layout = TileRowLayout{int(models.size()), 0, 0, false};
        for (int type : models)
            addTile(type);
    } else {
        m_layout = TileRowLayout{kBurnerRowPositions, kBurnerRowFirstTile, kBurnerRowShownAtStart,
                                 true};
        for (int type : kBurnerModels)
            addTile(type);
    }
    // For a boot device this shows the first model's tile; for the burner it shows the KR64's
    // tile, while m_shownPosition, set next, starts at a position that has no tile.
    setWidgetInHorizontalLayout(m_layout.firstTilePosition);
    m_shownPosition = m_layout.shownAtStart;
}

void UpdateMouseDialog::addTile(int mouseType)
{
    // The tile is made without a parent; it gets one only when setWidgetInHorizontalLayout puts it
    // into the row.
    auto *tile = new MouseWidget;
    tile->initTile(mouseType, false, true);
    connect(tile, &MouseWidget::sig_OtherMouseBeGray, this,
            &UpdateMouseDialog::slot_OtherMouseBeGray);
    m_tiles.append(tile);
}

MouseWidget *UpdateMouseDialog::tileAt(int position) const
{
    const int count = m_layout.positionCount;
    // The double modulo keeps the entry between 0 and count - 1 even for positions below the first
    // tile. In the burner row, position 4 gives (2 % 5 + 5) % 5 = 2, and since there are only two
    // tiles, value returns null and callers do nothing.
    const int entry = ((position - m_layout.firstTilePosition) % count + count) % count;
    return m_tiles.value(entry);
}

QList<MouseWidget *> UpdateMouseDialog::rowTiles() const
{
    QList<MouseWidget *> tiles;
    // Only MouseWidget items are collected, so layout items that are not tiles are skipped.
    for (int i = 0; i < m_row->count(); ++i) {
        if (auto *tile = qobject_cast<MouseWidget *>(m_row->itemAt(i)->widget()))
            tiles.append(tile);
    }
    return tiles;
}

void UpdateMouseDialog::removeAllWidgeetInHorizontalLayout(int position)
{
    MouseWidget *tile = tileAt(position);
    if (!tile)
        return;
    qCDebug(lcUi) << "removeAllWidgeetInHorizontalLayout" << position << tile->type()
                  << m_tiles.indexOf(tile);
    // The tile is taken out of the layout and then loses its parent, which hides it and leaves it
    // to the destructor until it is shown again.
    m_row->removeWidget(tile);
    tile->setParent(nullptr);
}

void UpdateMouseDialog::setWidgetInHorizontalLayout(int position)
{
    MouseWidget *tile = tileAt(position);
    if (!tile)
        return;
    qCDebug(lcUi) << "setWidgetInHorizontalLayout";
    qCDebug(lcUi) << "setWidgetInHorizontalLayoutNumber" << position;
    // At the row's end, also when it was in the row already.
    m_row->removeWidget(tile);
    m_row->addWidget(tile);
    tile->show();
}

void UpdateMouseDialog::switchMouseType(int mouseType)
{
    // A rejected type leaves both the shown tile and the shown position as they were.
    if (!setCurrentMouseType(mouseType))
        return;
    removeAllWidgeetInHorizontalLayout(m_shownPosition);
    // In the burner row the type number itself is the position, which tileAt turns into the right
    // tile; in a boot device row the position is the index of the tile with that type.
    if (m_layout.positionIsMouseType) {
        m_shownPosition = mouseType;
    } else {
        const auto tile = std::find_if(m_tiles.cbegin(), m_tiles.cend(),
                                       [mouseType](MouseWidget *t) { return t->type() == mouseType; });
        // The index is counted from the tile list's start: the third tile gives position 2,
        // because the first tile's position is 0 in this row.
        m_shownPosition = m_layout.firstTilePosition + int(tile - m_tiles.cbegin());
    }
    setWidgetInHorizontalLayout(m_shownPosition);
}

void UpdateMouseDialog::on_MoustToLeftButton_clicked()
{
    sendButtonEvent(QStringLiteral("鼠标列表向左") + Names::ButtonSuffix);
    removeAllWidgeetInHorizontalLayout(m_shownPosition);
    // The modulo keeps positions in range: in the burner row, position 9 goes to 0, which has no
    // tile, and position 2 goes to 3, the K420's tile.
    m_shownPosition = (m_shownPosition + 1) % m_layout.positionCount;
    setWidgetInHorizontalLayout(m_shownPosition);
}

void UpdateMouseDialog::on_MoustToRightButton_clicked()
{
    sendButtonEvent(QStringLiteral("鼠标列表向右") + Names::ButtonSuffix);
    removeAllWidgeetInHorizontalLayout(m_shownPosition);
    // Adding the position count before subtracting keeps the value positive: in the burner row 9
    // gives 3 and 0 gives 4, so a step from a position with no tile can land on a tile.
    m_shownPosition = (m_shownPosition + m_layout.positionCount - 1) % m_layout.positionCount;
    setWidgetInHorizontalLayout(m_shownPosition);
}

// --- Choosing the model ------------------------------------------------------------------

void UpdateMouseDialog::setMousePid(int mouseType)
{
    // The dialog's own: the controller keeps the id of the device present.
    m_productId = ProductIdWrite::productIdForModel(mouseType);
    qCDebug(lcUi) << "setMousePid" << mouseType << Qt::hex << m_productId;
}

bool UpdateMouseDialog::setCurrentMouseType(int mouseType)
{
    qCDebug(lcUi) << "setCurrentMouseType" << mouseType;
    // A type of 0 is refused and changes nothing.
    if (mouseType == 0)
        return false;
    // A boot device refuses any type it does not take, before the type or the product id is
    // touched.
    if (isForBootDevice() && !bootDeviceTakesModel(m_openProductId, mouseType)) {
        qCWarning(lcUi) << "boot device" << Qt::hex << m_openProductId << Qt::dec
                        << "takes no firmware of mouse type" << mouseType;
        return false;
    }
    m_mouseType = mouseType;
    setMousePid(mouseType);
    // If the model can still be changed, the tiles are left as they are; otherwise the chosen tile
    // is shown pressed and every other tile is made unselectable.
    if (m_isChangeable)
        return true;
    for (MouseWidget *tile : qAsConst(m_tiles)) {
        if (tile->type() == mouseType)
            tile->setPressedLook(true);
        else
            tile->setSelectable(false);
    }
    return true;
}

void UpdateMouseDialog::slot_OtherMouseBeGray(int mouseType)
{
    // The result is not checked: the other tiles lose their pressed look even when the type is
    // refused.
    setCurrentMouseType(mouseType);
    for (MouseWidget *tile : qAsConst(m_tiles)) {
        if (tile->type() != mouseType)
            tile->setPressedLook(false);
    }
}

// --- Buttons ---------------------------------------------------------------------------

void UpdateMouseDialog::sendButtonEvent(const QString &action)
{
    sendUIEventToGA(action, Names::Normal, kScreenName);
}

void UpdateMouseDialog::on_updateFirmwareButton_clicked()
{
    sendButtonEvent(tr("升级"));
    // While the model can be changed, the user is asked to confirm it first instead of the update
    // starting.
    if (m_isChangeable) {
        emit sig_ShowWarningDialog(WarningConfirmModel);
        return;
    }
    slot_UpdateFirmware();
}

void UpdateMouseDialog::slot_UpdateFirmware()
{
    // Models of the KR610 line get a notes warning instead of going straight to the update.
    if (isKR610Line(m_mouseType)) {
        emit sig_ShowWarningDialog(WarningUpdateNotes);
        return;
    }
    slot_runUpdateExe();
}

void UpdateMouseDialog::on_closeButton_clicked()
{
    sendButtonEvent(QStringLiteral("关闭") + Names::ButtonSuffix);
    close();
}

void UpdateMouseDialog::keyPressEvent(QKeyEvent *event)
{
    // While the update button is disabled, Escape is swallowed; otherwise QDialog would close the
    // dialog, with the close button hidden.
    if (event->key() == Qt::Key_Escape && !m_updateButton->isEnabled()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void UpdateMouseDialog::lockUpdateButton()
{
    // Locking also hides the close button, so the dialog cannot be closed until
    // slot_UpdateButtonEnable shows it again.
    m_updateButton->setEnabled(false);
    m_updateButton->setStyleSheet(kLockedLook);
    m_closeButton->hide();
}

void UpdateMouseDialog::slot_UpdateButtonEnable()
{
    m_updateButton->setEnabled(true);
    m_updateButton->setStyleSheet(kUnlockedLook);
    m_closeButton->show();
}

// --- Close countdown -----------------------------------------------------------------------

void UpdateMouseDialog::startCountdown()
{
    m_timeLabel->show();
    m_closeWidgetLabel->show();
    // Only the label is reset here; m_countdown is set back to the full value by stopCountdown, so
    // a start that follows a stop counts down from kCountdownSeconds.
    m_timeLabel->setText(QStringLiteral("%1s").arg(kCountdownSeconds));
    m_tickTimer->start();
    m_closeTimer->start();
}

void UpdateMouseDialog::stopCountdown()
{
    m_tickTimer->stop();
    m_closeTimer->stop();
    m_timeLabel->hide();
    m_closeWidgetLabel->hide();
    // The counter is restored here so that the next start counts from the full value again.
    m_countdown = kCountdownSeconds;
}

void UpdateMouseDialog::slot_shortTimeOut()
{
    qCDebug(lcUi) << "slot_shortTimeOut" << m_countdown;
    // Each tick takes off one second; the close timer, not this counter, decides when the dialog
    // closes.
    --m_countdown;
    m_timeLabel->setText(QString::number(m_countdown) + QStringLiteral("s"));
}

void UpdateMouseDialog::slot_longTimeOut()
{
    // Both timers stop before closing, so no further tick changes the label of the closed dialog.
    m_tickTimer->stop();
    m_closeTimer->stop();
    close();
}
