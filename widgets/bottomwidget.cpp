/*
 * Builds the bottom bar by hand, as a designer form would. Each child is made with formChild under
 * a fixed object name, place and look. Pointers are kept only to the model label and the
 * configuration panel. The model name goes into the label and the configuration name into the
 * panel. The list toggle is set and read through the panel, and its change signal is forwarded out
 * of the bar unchanged.
 */
#include "widgets/formchild.h"
#include "widgets/bottomwidget.h"

#include "vocabulary/mousetype.h"
#include "widgets/gsmbottomwidget2.h"
#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"

#include <QLabel>

BottomWidget::BottomWidget(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
}

void BottomWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BottomWidget"));
    resize(1168, 53);
    setWindowTitle(QStringLiteral("Form"));
    formChild<QWidget>(this, "backgroundWidget", QRect(0, 0, 1168, 53),
                       QStringLiteral("#backgroundWidget{border-image: url(:/pictures/pictures/zhu_shezhikuang_x.png);}"));
    formChild<QWidget>(this, "widget", QRect(50, 12, 32, 28),
                       QStringLiteral("#widget{border-image: url(:/pictures/pictures/zhu_logo_bottom.png);}"));
    m_modelLabel = formChild<QLabel>(this, "MouseTitleLabel", QRect(90, 18, 70, 20),
                                     getHighlightLabelStyleSheet());
    // Two short marks that set the model name off from the rest of the bar.
    formChild<QWidget>(this, "widget_2", QRect(170, 22, 2, 12),
                       QStringLiteral("#widget_2{background-color:#0c2f36;}"));
    formChild<QWidget>(this, "widget_3", QRect(910, 22, 2, 12),
                       QStringLiteral("#widget_3{background-color:#0c2f36;}"));
    m_configPanel = formChild<GSMBottomWidget2>(this, "mBottomWidget", QRect(930, 16, 265, 23));
    // A signal-to-signal connection passes the toggle's state on with no slot in between.
    connect(m_configPanel, &GSMBottomWidget2::sig_shareWidgetStatusChange, this,
            &BottomWidget::sig_shareWidgetStatusChange);
}

void BottomWidget::setModelName(int mouseType)
{
    // A number outside 2 to 19, 0 included, gives an empty name, so the label is cleared.
    m_modelLabel->setText(getMouseTypeFolderName(mouseType).toUpper());
}

void BottomWidget::on_setConfigName(const QString &configName)
{
    // The stored copy is what configName() returns; the text on screen is the panel's own.
    m_configName = configName;
    m_configPanel->setConfigName(configName);
    qCDebug(lcUi) << "BottomWidget::on_setConfigName" << configName;
}

void BottomWidget::setShareListOpen(bool open)
{
    m_configPanel->setButtonState(open);
}

bool BottomWidget::isShareListOpen() const
{
    return m_configPanel->isOpen();
}
