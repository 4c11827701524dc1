#include "pages/sharedcentre/gsmviewtraditionconfig.h"

#include "pages/sharedcentre/gsmlistwidgetitemwithtext.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/sharedcentreroutes.h"
#include "widgets/formchild.h"

#include "common/analyticssink.h"
#include "common/trace.h"
#include "config/mouseconfigcontrol.h"
#include "config/mouseoledcontrol.h"
#include "vocabulary/logging.h"

#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kScreenName = QStringLiteral("配置列表");
const QString kNormal = QStringLiteral("Normal");
constexpr int kPanelWidth = 343;
constexpr int kPanelHeight = 519;
constexpr int kAnimationMs = 300;

void sendListEvent(const QString &action)
{
    sendUIEventToGA(action, kNormal, kScreenName);
}

QString textButtonStyle()
{
    return QStringLiteral("QPushButton{color:#76b4ba;font-size:13px;border:none;background:transparent;}");
}

} // namespace

GSMViewTraditionConfig::GSMViewTraditionConfig(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_btnRecommend->hide();
    const QRect closed(kPanelWidth, 0, 0, kPanelHeight);
    const QRect open(0, 0, kPanelWidth, kPanelHeight);
    mShowAnimation = new QPropertyAnimation(m_widgetMain, "geometry");
    mShowAnimation->setDuration(kAnimationMs);
    mShowAnimation->setEasingCurve(QEasingCurve::Linear);
    mShowAnimation->setStartValue(closed);
    mShowAnimation->setEndValue(open);
    mHideAnimation = new QPropertyAnimation(m_widgetMain, "geometry");
    mHideAnimation->setDuration(kAnimationMs);
    mHideAnimation->setEasingCurve(QEasingCurve::Linear);
    mHideAnimation->setStartValue(open);
    mHideAnimation->setEndValue(closed);
    connect(mHideAnimation, &QPropertyAnimation::finished, this, &GSMViewTraditionConfig::on_closedAnimation);
    connect(m_listWidget, &QListWidget::clicked, this, &GSMViewTraditionConfig::on_clickItem);
    GSMViewSharedCenter::setStyleSheetFromFile(m_listWidget, QStringLiteral(":/qss/ListWidget-Main.qss"));
    QMetaObject::connectSlotsByName(this);
}

GSMViewTraditionConfig::~GSMViewTraditionConfig()
{
    delete mShowAnimation;
    delete mHideAnimation;
}

void GSMViewTraditionConfig::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GSMViewTraditionConfig"));
    resize(kPanelWidth, kPanelHeight);
    setWindowTitle(QStringLiteral("Form"));
    m_widgetMain = formChild<QWidget>(this, "widgetMain", QRect(0, 0, kPanelWidth, kPanelHeight),
                                      QStringLiteral("#widgetMain{background:rgba(9, 32, 37, 0.89);}"));
    m_widgetMain->setAttribute(Qt::WA_StyledBackground);
    m_title = formChild<QLabel>(m_widgetMain, "m_title", QRect(0, 14, kPanelWidth, 24),
                                QStringLiteral("QLabel{color:#76b4ba;font-size:16px;background:transparent;}"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(tr("配置设置"));
    auto *strip = formChild<QWidget>(m_widgetMain, "widget", QRect(0, 52, kPanelWidth, 35),
                                     QStringLiteral("#widget{background:rgba(104, 174, 180, 0.04);}"));
    strip->setAttribute(Qt::WA_StyledBackground);
    m_btnAdd = formChild<QPushButton>(strip, "m_btnAdd", QRect(35, 10, 60, 17), textButtonStyle());
    m_btnAdd->setText(tr("添加"));
    m_btnAdd->setCursor(Qt::PointingHandCursor);
    m_btnRecommend = formChild<QPushButton>(strip, "m_btnRecommend", QRect(258, 10, 70, 17), textButtonStyle());
    m_btnRecommend->setText(tr("热门推荐"));
    m_listWidget = formChild<QListWidget>(m_widgetMain, "m_listWidget", QRect(0, 90, kPanelWidth, 429));
}

void GSMViewTraditionConfig::showWithAnimation()
{
    if (isHidden())
        show();
    mHideAnimation->stop();
    mShowAnimation->start();
}

void GSMViewTraditionConfig::hideWithAnimation()
{
    mShowAnimation->stop();
    mHideAnimation->start();
}

void GSMViewTraditionConfig::on_closedAnimation()
{
    hide();
}

void GSMViewTraditionConfig::clearRows()
{
    m_listWidget->clear();
    mItemWidgets.clear();
    mItemMap.clear();
}

void GSMViewTraditionConfig::updateWidgetData(int deviceType, bool selectStored)
{
    // A list on show lays every row out again for each row added (200
    // rows: most of a rebuild); hidden while it is refilled, it lays them
    // out once when it shows again.
    const bool shown = m_listWidget->isVisible();
    if (shown)
        m_listWidget->hide();
    clearRows();
    MouseConfigControl::foreachConfigFolderByType(deviceType, [this](const QFileInfo &file, bool &) {
        TransferModel record;
        record.configName = MouseConfigControl::getConfigNameOfFile(file.absoluteFilePath());
        record.localId = MouseConfigControl::getConfigIdFromFileName(file.completeBaseName());
        addListItem(record, record.configName == MouseConfigControl::kDefaultConfigName);
    });
    if (shown)
        m_listWidget->show();
    if (selectStored)
        MouseConfigControl::instance()->selectConfigFromIni(true, true);
}

void GSMViewTraditionConfig::updateWidgetDataSingle()
{
    updateWidgetData(MouseConfigControl::instance()->getMouseType(), false);
    m_listWidget->scrollToBottom();
}

void GSMViewTraditionConfig::addListItem(TransferModel data)
{
    addListItem(data, false);
}

void GSMViewTraditionConfig::addListItem(TransferModel data, bool first)
{
    if (data.configName.isEmpty()) {
        qCDebug(lcUi) << "warring : title empty!";
        return;
    }
    // Made where the list puts it: moved there later, the row and its
    // children would take their style a second time.
    auto *row = new GSMListWidgetItemWithText(m_listWidget->viewport());
    auto *item = new QListWidgetItem;
    if (first)
        m_listWidget->insertItem(0, item);
    else
        m_listWidget->addItem(item);
    item->setSizeHint(row->size());
    m_listWidget->setItemWidget(item, row);
    row->setModel(data);
    connect(row, &GSMListWidgetItem::sig_clickBtn1, this, &GSMViewTraditionConfig::onSharedButtonClicked);
    connect(row, &GSMListWidgetItem::sig_clickBtn2, this, &GSMViewTraditionConfig::onDeleteButtonClicked);
    connect(row, &GSMListWidgetItem::sig_clickBtn3, this, [this] {
        QTimer::singleShot(kReloadAfterRenameMs, this, &GSMViewTraditionConfig::updateWidgetDataSingle);
    });
    if (first)
        mItemWidgets.insert(0, row);
    else
        mItemWidgets.append(row);
    mItemMap.insert(data.configName, item);
}

void GSMViewTraditionConfig::removeRow(int row)
{
    const QString name = mItemWidgets.at(row)->getModel().configName;
    delete m_listWidget->takeItem(row);
    mItemWidgets.removeAt(row);
    mItemMap.remove(name);
}

void GSMViewTraditionConfig::deleteListItemByIndex(int index)
{
    if (index >= 0 && index < mItemWidgets.size())
        removeRow(index);
}

void GSMViewTraditionConfig::deleteListItemByTitle(QString title)
{
    for (int row = 0; row < mItemWidgets.size(); ++row) {
        if (mItemWidgets.at(row)->getModel().configName == title) {
            removeRow(row);
            qCDebug(lcUi) << "delete item " << title;
            return;
        }
    }
    qCDebug(lcUi) << "not found item : " << title;
}

void GSMViewTraditionConfig::selectItemByTitle(const QString &title)
{
    if (QListWidgetItem *item = mItemMap.value(title))
        m_listWidget->setCurrentItem(item);
}

void GSMViewTraditionConfig::on_clickItem(QModelIndex index)
{
    sendListEvent(QStringLiteral("切换配置"));
    printFunctionValue(QStringLiteral("on_clickItem"), QStringLiteral("Enter"));
    const int row = index.row();
    if (row >= 0 && row < mItemWidgets.size())
        emit sig_itemClicked(mItemWidgets.at(row)->getModel());
}

void GSMViewTraditionConfig::onSharedButtonClicked(TransferModel model)
{
    SharedCentreRoutes::shareConfig(model);
    sendListEvent(QStringLiteral("分享"));
}

void GSMViewTraditionConfig::onDeleteButtonClicked(TransferModel model)
{
    sendListEvent(QStringLiteral("删除"));
    SharedCentreRoutes::confirm(
        tr("提示"), tr("确定删除此配置?"),
        [this, model] {
            qCDebug(lcUi) << "执行删除操作" << model.configName << model.localId;
            if (!MouseConfigControl::instance()->deleteConfigById(model.localId, false)) {
                qCDebug(lcUi) << "删除失败, id:" << model.localId;
                return;
            }
            MouseOLEDControl::instance()->deleteOLEDPicture(model.localId);
            deleteListItemByTitle(model.configName);
        },
        [model] { qCDebug(lcUi) << "取消删除" << model.configName; });
}

void GSMViewTraditionConfig::on_m_btnAdd_clicked()
{
    sendListEvent(QStringLiteral("添加"));
    m_btnAdd->setEnabled(false);
    const TransferModel record = MouseConfigControl::instance()->addNewConfig();
    if (record.localId < 0) {
        qCDebug(lcUi) << "配置创建失败" << record.configName;
    } else {
        addListItem(record, false);
        m_listWidget->scrollToBottom();
    }
    m_btnAdd->setEnabled(true);
}

void GSMViewTraditionConfig::on_m_btnRecommend_clicked()
{
    sendListEvent(QStringLiteral("热门配置"));
    emit sig_hotShareButtonClicked(ItemTypeConfig);
}
