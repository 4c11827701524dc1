/*
 * Builds the page-number bar as one row: an expanding spacer, the "<<" label, three blocks of
 * numbered labels with a ".." label between each pair, the ">>" label, and a last spacer. The
 * constructor creates 3 x B number labels once, and no later call adds or removes any. Every
 * change of count or page renumbers them through refreshPages, which takes the numbers from
 * pagingLayout index by index. Clicks on number labels reach eventFilter; they, the steps and
 * setCurrentPage all move through moveTo. The arrow labels are hidden at construction.
 */
#include "pages/sharedcentre/gsmwidgetpaging.h"

#include "pages/sharedcentre/pagingrule.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVariant>

namespace {

// Property names the sheet's selectors match: "page" marks a clickable label and "currentPage" the
// current one, both as the strings "true" or "false".
const char *const kPageProperty = "page";
const char *const kCurrentProperty = "currentPage";

// The widest page number the bar keeps room for.
const QString kWidestNumber = QStringLiteral("888");

// The numbers stand out from the near-black ground of the centre; the
// current one is brighter still.
QString pagingStyleSheet()
{
    return QStringLiteral("QLabel { color: \"#3f8a92\";font-size: 12px; }")
           + QStringLiteral(".QLabel[page=\"true\"] { padding: 4px; font-size: 12px;}")
           + QStringLiteral(".QLabel[currentPage=\"true\"] { color: \"#68aeb4\"; font-size: 12px;}")
           + QStringLiteral(".QLabel[page=\"true\"]:hover { font-size: 12px; color: white; border-radius: 4px;"
                            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                            " stop:0 rgba(53, 121, 238, 255), stop:1 rgba(0, 202, 237, 255)); }");
}

// The object name lets findChild and the style sheet reach the label.
QLabel *textLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// A gap of at least 15 pixels between an arrow and the number blocks.
QWidget *spacerWidget(QWidget *parent, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setMinimumWidth(15);
    widget->setBaseSize(15, 0);
    return widget;
}

} // namespace

// The order matters: buildForm makes the block layouts that initPageLabels fills, and mBlockSize
// must be normalised first because it sets the label count (a requested 4 becomes 5, so 15
// labels). The sheet is set before the widths are reserved, so they are measured in the styled
// look.
GSMWidgetPaging::GSMWidgetPaging(QWidget *parent, int blockSize)
    : QWidget(parent)
{
    buildForm();
    mBlockSize = normalisedBlockSize(blockSize);
    initPageLabels();
    mMaxPage = 1;
    mCurrentPage = 1;
    refreshPages();
    setStyleSheet(pagingStyleSheet());
    reservePageLabelWidths();
    m_previousPageLabel->hide();
    m_nextPageLabel->hide();
}

void GSMWidgetPaging::reservePageLabelWidths()
{
    // Every label keeps the width of a three-digit number in its own look,
    // so renumbering never needs a new layout: no number is cut while the
    // bar waits for one, and the numbers do not shift under the pointer.
    for (QLabel *label : qAsConst(mPageLabels)) {
        // Applies the style sheet now, so the font measured below is the one drawn.
        label->ensurePolished();
        const QMargins box = label->contentsMargins();
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(kWidestNumber) + box.left() + box.right());
        label->setAlignment(Qt::AlignCenter);
    }
}

void GSMWidgetPaging::buildForm()
{
    // A name set by the owner before construction is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GSMWidgetPaging"));
    resize(518, 25);
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_previousPageLabel = textLabel(this, "previousPageLabel", QStringLiteral("<<"));
    m_previousPageLabel->setToolTip(tr("上一页"));
    layout->addWidget(m_previousPageLabel);
    layout->addWidget(spacerWidget(this, "previousSeparate"));
    // These names must match those in initPageLabels, which finds the blocks by name to give them
    // their layouts.
    const char *const blockNames[3] = {"leftPagesWidget", "centerPagesWidget", "rightPagesWidget"};
    QWidget *blocks[3];
    for (int i = 0; i < 3; ++i) {
        blocks[i] = new QWidget(this);
        blocks[i]->setObjectName(QLatin1String(blockNames[i]));
        // Created without a parent; initPageLabels sets each one on its block widget.
        m_blockLayouts[i] = new QHBoxLayout;
        m_blockLayouts[i]->setSpacing(0);
        m_blockLayouts[i]->setContentsMargins(0, 0, 0, 0);
    }
    m_leftSeparateLabel = textLabel(this, "leftSeparateLabel", QStringLiteral(".."));
    m_rightSeparateLabel = textLabel(this, "rightSeparateLabel", QStringLiteral(".."));
    layout->addWidget(blocks[0]);
    layout->addWidget(m_leftSeparateLabel);
    layout->addWidget(blocks[1]);
    layout->addWidget(m_rightSeparateLabel);
    layout->addWidget(blocks[2]);
    layout->addWidget(spacerWidget(this, "nextSeparate"));
    m_nextPageLabel = textLabel(this, "nextPageLabel", QStringLiteral(">>"));
    m_nextPageLabel->setToolTip(tr("下一页"));
    layout->addWidget(m_nextPageLabel);
    layout->addItem(new QSpacerItem(45, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void GSMWidgetPaging::initPageLabels()
{
    m_previousPageLabel->setProperty(kPageProperty, QStringLiteral("true"));
    m_nextPageLabel->setProperty(kPageProperty, QStringLiteral("true"));
    const int b = mBlockSize;
    // Label i shows i + 1 until refreshPages renumbers it.
    for (int i = 0; i < 3 * b; ++i) {
        auto *label = new QLabel(QString::number(i + 1), this);
        label->setProperty(kPageProperty, QStringLiteral("true"));
        label->installEventFilter(this);
        QFont font = label->font();
        font.setPointSize(7);
        label->setFont(font);
        mPageLabels.append(label);
        // Label i goes to block i / B: with B = 3, labels 0 to 2 go left, 3 to 5 centre, 6 to 8
        // right.
        m_blockLayouts[i < b ? 0 : (i < 2 * b ? 1 : 2)]->addWidget(label);
    }
    const char *const blockNames[3] = {"leftPagesWidget", "centerPagesWidget", "rightPagesWidget"};
    for (int i = 0; i < 3; ++i)
        findChild<QWidget *>(QLatin1String(blockNames[i]))->setLayout(m_blockLayouts[i]);
}

void GSMWidgetPaging::setMaxPage(int count)
{
    // Zero or a negative count becomes one page.
    count = qMax(count, 1);
    if (count == mMaxPage)
        return;
    mMaxPage = count;
    mCurrentPage = 1;
    refreshPages();
}

// Out-of-range pages are clamped: with 10 pages, 15 becomes 10; the page already current does
// nothing.
void GSMWidgetPaging::setCurrentPage(int page, bool notify)
{
    moveTo(qBound(1, page, mMaxPage), notify);
}

void GSMWidgetPaging::nextPage()
{
    // On the last page the clamp keeps the page, so moveTo neither renumbers nor signals.
    moveTo(qBound(1, mCurrentPage + 1, mMaxPage), true);
}

void GSMWidgetPaging::previousPage()
{
    if (mCurrentPage > 1)
        moveTo(qBound(1, mCurrentPage - 1, mMaxPage), true);
}

void GSMWidgetPaging::moveTo(int page, bool notify)
{
    // Neither a renumbering nor a signal for the page already shown.
    if (page == mCurrentPage)
        return;
    mCurrentPage = page;
    refreshPages();
    if (notify)
        emit currentPageChanged(page);
}

bool GSMWidgetPaging::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // Only a button release on a number label moves; other events and widgets go to the base
    // filter.
    if (event->type() != QEvent::MouseButtonRelease || !label || !mPageLabels.contains(label))
        return QWidget::eventFilter(watched, event);
    // The label's text is its page number, since refreshPages sets it on every visible label.
    // Returning true consumes the release.
    moveTo(qBound(1, label->text().toInt(), mMaxPage), true);
    return true;
}

void GSMWidgetPaging::refreshPages()
{
    const PagingLayout layout = pagingLayout(mBlockSize, mMaxPage, mCurrentPage);
    m_leftSeparateLabel->setVisible(layout.leftSeparator);
    m_rightSeparateLabel->setVisible(layout.rightSeparator);
    for (int i = 0; i < mPageLabels.size(); ++i) {
        QLabel *label = mPageLabels.at(i);
        const int number = layout.labels.at(i);
        // A hidden label keeps its old text.
        if (number > 0)
            label->setText(QString::number(number));
        // A hidden label's 0 is never current, because the page is at least 1.
        const bool current = number == mCurrentPage;
        label->setProperty(kCurrentProperty, current ? QStringLiteral("true") : QStringLiteral("false"));
        // Setting the sheet again applies the property rules anew.
        label->setStyleSheet(QStringLiteral("/**/"));
        label->setVisible(number > 0);
    }
}
