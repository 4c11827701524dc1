/*
 * Builds the macro page and wires its tree controller to the editor. setupForm creates the
 * background panels, the tree, the buttons and the editor. The constructor then gives the tree its
 * style sheet and hands it to mTreeControl. A click on a tree item reaches both the page's
 * sigSelectItem and the editor's initWidgetByPath, and the editor's sigEditFinish reloads the
 * tree. The "新建宏" and "热门推荐" clicks record an analytics event before they emit their signals.
 */
#include "pages/macroedit/kmacroview.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "pages/macroedit/kmacroeditwidget.h"
#include "pages/macrotree/kmacromenumovefolder.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetcontrol.h"
#include "widgets/lookwhenshown.h"
#include "vocabulary/logging.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// "新建宏" stays locked this long after a click, so a double click makes one
// macro.
constexpr int kAddMacroLockMs = 1000;

const QString kButtonLook = QStringLiteral(
    "QPushButton{font-family: \"Source Han Sans CN Regular\"; font-size: 13px; color: #b5e5e9;"
    " border: 1px solid #144e5b; background: #091f27; outline: none;}"
    "QPushButton:hover{background: #144e5b;}"
    "QPushButton:pressed{background: #3694a9;}");

// The background picture is passed to setStyleSheetWhenShown instead of being set right away.
QWidget *framePanel(QWidget *parent, const char *name, const QRect &geometry, const QString &picture)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    panel->setAttribute(Qt::WA_StyledBackground);
    setStyleSheetWhenShown(panel, QStringLiteral("background-image: url(%1);").arg(picture));
    return panel;
}

QPushButton *pageButton(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setStyleSheet(kButtonLook);
    return button;
}

} // namespace

KMacroView::KMacroView(QWidget *parent)
    : QWidget(parent)
    , mTreeControl(std::make_unique<KMacroTreeWidgetControl>())
{
    // setupForm must run first, because the connections below use the widgets it creates.
    setupForm();

    // The tree's own style sheet replaces the form's when it can be read.
    const QString treeSheet = macroTreeStyleSheet();
    // If the sheet cannot be read, the tree keeps the borderless, transparent sheet that setupForm
    // gave it.
    if (!treeSheet.isEmpty())
        mTreeWidget->setStyleSheet(treeSheet);
    else
        qCWarning(lcUi) << "the macro tree's style sheet could not be read";

    mTreeControl->setTreeWidget(mTreeWidget, true);
    // Both receivers of sigItemClicked are called in the order they were connected: the page's
    // relay first, then the editor's load.
    connect(mTreeControl.get(), &KMacroTreeWidgetControl::sigItemClicked, this,
            &KMacroView::sigSelectItem);
    connect(this, &KMacroView::sigAddMacro, mTreeControl.get(),
            &KMacroTreeWidgetControl::slotAddMacro);
    connect(mTreeControl.get(), &KMacroTreeWidgetControl::sigItemClicked, mMacroRight,
            &KMacroEditWidget::initWidgetByPath);
    connect(mMacroRight, &KMacroEditWidget::sigEditFinish, mTreeControl.get(),
            &KMacroTreeWidgetControl::reloadWidgetView);
    // The button is built and its slot is wired by name, but it stays hidden.
    pushButton_HotRecommend->hide();
}

KMacroView::~KMacroView() = default;

void KMacroView::setupForm()
{
    setObjectName(QStringLiteral("KMacroView"));
    resize(1150, 552);
    bg_widget2 = framePanel(this, "bg_widget2", QRect(457, 62, 673, 416),
                            QStringLiteral(":/pictures/pictures/hong_beijingkuang.png"));
    bg_widget = framePanel(this, "bg_widget", QRect(29, 23, 406, 455),
                           QStringLiteral(":/aahong_bianji_kuang.png"));
    pushButton_HotRecommend = pageButton(this, "pushButton_HotRecommend", QRect(127, 490, 124, 32));

    // The tree is created after the background panels, so it is drawn above them.
    mTreeWidget = new KMacroTreeWidget(this);
    mTreeWidget->setObjectName(QStringLiteral("mTreeWidget"));
    mTreeWidget->setGeometry(29, 49, 406, 415);
    mTreeWidget->setColumnCount(1);
    mTreeWidget->headerItem()->setText(0, QStringLiteral("1"));
    mTreeWidget->setHeaderHidden(true);
    mTreeWidget->setStyleSheet(QStringLiteral("border: none;background: transparent"));
    mTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    mAddMacroBtn = pageButton(this, "mAddMacroBtn", QRect(29, 490, 84, 32));
    mMacroRight = new KMacroEditWidget(this);
    mMacroRight->setObjectName(QStringLiteral("mMacroRight"));
    mMacroRight->setGeometry(457, 0, 691, 552);

    // connectSlotsByName wires the on_<objectName>_clicked slots to the buttons by object name, so
    // renaming a button breaks its slot.
    retranslate();
    QMetaObject::connectSlotsByName(this);
}

void KMacroView::retranslate()
{
    pushButton_HotRecommend->setText(tr("热门推荐"));
    mAddMacroBtn->setText(tr("新建宏"));
}

void KMacroView::changeEvent(QEvent *event)
{
    // Retranslates on a language change, then lets QWidget handle the event as usual.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void KMacroView::slotReloadView()
{
    // Empty strings ask the controller to reload with no particular folder or file.
    mTreeControl->reloadWidgetView(QString(), QString());
    mMacroRight->slotReloadView();
}

void KMacroView::on_mAddMacroBtn_clicked()
{
    sendUIEventToGA(QStringLiteral("宏添加"), AnalyticsEventNames::Normal,
                    AnalyticsEventNames::MacroListScreen);
    mAddMacroBtn->setEnabled(false);
    // Using the button as the timer's context drops the re-enable if the button is destroyed
    // first.
    QTimer::singleShot(kAddMacroLockMs, mAddMacroBtn, [button = mAddMacroBtn] {
        button->setEnabled(true);
    });
    // An empty root path is passed to slotAddMacro.
    emit sigAddMacro(QString());
}

void KMacroView::on_pushButton_HotRecommend_clicked()
{
    sendUIEventToGA(QStringLiteral("热门"), AnalyticsEventNames::Normal,
                    AnalyticsEventNames::MacroListScreen);
    emit sigJumpToSharePage(3);
}
