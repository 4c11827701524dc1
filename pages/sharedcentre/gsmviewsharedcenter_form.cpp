// The centre page's form: tab column, order buttons and search box, column
// headers, the three list pages and the paging strip.

#include "pages/sharedcentre/gsmviewsharedcenter.h"

#include "pages/sharedcentre/gsmlistwidgetitem.h"
#include "pages/sharedcentre/gsmwidgetpaging.h"
#include "pages/sharedcentre/picturebuttonstyle.h"
#include "widgets/formchild.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Left edge of everything right of the tab column.
constexpr int kContentX = 117;
// The lists, and the header strip above them: the strip reaches as far
// right as the lists' rows, and a row's x in strip pixels is its x less
// the lists' inset to the left of the strip.
constexpr int kListX = kContentX + 45;
// The header strip starts at 166 and the lists at 162, so the strip is 984 wide and ends with the
// lists at 1150.
constexpr int kListWidth = 988;
constexpr int kStripX = kContentX + 49;
constexpr int kStripWidth = kListX + kListWidth - kStripX;
// The inset is 4 pixels: a cell at row x 100 gets its header at strip x 96.
constexpr int kListInset = kStripX - kListX;

// Every header sits at y 8 with a height of 17, inside the 33-pixel strip, over a transparent
// background.
QLabel *headerLabel(QWidget *strip, const char *name, int x, int width, const QString &text)
{
    auto *label = formChild<QLabel>(strip, name, QRect(x, 8, width, 17),
                                    QStringLiteral("QLabel{color:#68aeb4;font-size:12px;"
                                                   "font-family:\"Source Han Sans CN\";background:transparent;}"));
    label->setText(text);
    return label;
}

// A header whose text starts where its column's cells start.
QLabel *columnHeader(QWidget *strip, const char *name, int rowX, int width, const QString &text)
{
    return headerLabel(strip, name, rowX - kListInset, width, text);
}

// A header centred over a column of row buttons.
QLabel *buttonHeader(QWidget *strip, const char *name, int rowX, const QString &text)
{
    // The label is as wide as a row button, so centring the text centres it over the buttons.
    QLabel *label = columnHeader(strip, name, rowX, CentreRowPlaces::kButtonWidth, text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Every child is placed at fixed pixels on a 1150 by 552 form. The list pages and header labels
// built here are used by later code, so this must run before them.
void GSMViewSharedCenter::buildForm()
{
    // A name set before this call is kept; the default applies only when none is set.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GSMViewSharedCenter"));
    resize(1150, 552);
    setWindowTitle(QStringLiteral("Form"));

    mCommonConfigButton = formChild<QPushButton>(this, "mCommonConfigButton", QRect(0, 91, 114, 30));
    mCommonConfigButton->setText(tr("配置文件"));
    mMaroConfig = formChild<QPushButton>(this, "mMaroConfig", QRect(0, 121, 114, 30));
    mMaroConfig->setText(tr("宏文件"));
    mOLEDConfig = formChild<QPushButton>(this, "mOLEDConfig", QRect(0, 151, 114, 30));
    mOLEDConfig->setText(tr("OLED"));

    // The order buttons start where the header strip starts (x 166) and sit side by side, 148
    // pixels each.
    mHottest = formChild<QPushButton>(this, "mHottest", QRect(kContentX + 49, 40, 148, 30));
    mHottest->setText(tr("热门"));
    mNewest = formChild<QPushButton>(this, "mNewest", QRect(kContentX + 49 + 148, 40, 148, 30));
    mNewest->setText(tr("最新"));
    // The box ends at 166 + 888 = 1054. Its 30-pixel right padding keeps typed text clear of the
    // search button at x 1028.
    mSearchContent = formChild<QLineEdit>(
        this, "mSearchContent", QRect(kContentX + 49 + 888 - 389, 41, 389, 28),
        QStringLiteral("QLineEdit{color:#68aeb4;font-size:12px;background:#0b262c;border:1px solid #144e5b;"
                       "padding-left:8px;padding-right:30px;}"));
    mSearchContent->setPlaceholderText(tr("请输入您要搜索的内容"));
    mSearchContent->setContextMenuPolicy(Qt::NoContextMenu);
    mSearchBtn = formChild<QPushButton>(this, "mSearchBtn", QRect(kContentX + 49 + 888 - 26, 47, 16, 16),
                                        pictureButtonStyle(":/fangan_sousuo.png", ":/fangan_sousuo_hoven.png",
                                                           ":/fangan_sousuo_press.png"));
    mSearchBtn->setCursor(Qt::PointingHandCursor);

    buildHeader();

    // The stack starts at y 124, directly under the header strip (91 + 33). Stack index i holds
    // mListWidgets[i].
    mStackedWidget = formChild<QStackedWidget>(this, "mStackedWidget", QRect(kListX, 124, kListWidth, 365));
    const char *const pageNames[3] = {"page1", "page2", "page3"};
    const char *const listNames[3] = {"mListWidget1", "mListWidget2", "mListWidget3"};
    for (int i = 0; i < 3; ++i) {
        // addWidget reparents the page to the stack, which then owns it.
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(pageNames[i]));
        mListWidgets[i] = formChild<QListWidget>(page, listNames[i], QRect(0, 0, kListWidth, 365));
        mStackedWidget->addWidget(page);
    }

    buildBottomStrip();
}

void GSMViewSharedCenter::buildHeader()
{
    using namespace CentreRowPlaces;
    auto *strip = formChild<QWidget>(this, "mHeadWidget", QRect(kStripX, 91, kStripWidth, 33),
                                     QStringLiteral("#mHeadWidget{border-image:url(:/peizhi.png);}"));
    // The description and user-name headers start at the configuration tab's columns;
    // placeTabHeaders moves them for other tabs. The remaining headers use fixed column constants.
    columnHeader(strip, "label", centreRowColumns(ItemTypeConfig).nameX, 100, tr("文件名称"));
    mHeadDescription = columnHeader(strip, "mHeadDescription", centreRowColumns(ItemTypeConfig).detailX, 100,
                                    tr("文件描述"));
    columnHeader(strip, "label_3", kDeviceX, 72, tr("设备名称"));
    mHeadUserName = columnHeader(strip, "label_4", centreRowColumns(ItemTypeConfig).userNameX, 80, tr("用户名"));
    columnHeader(strip, "label_5", kDateX, 80, tr("时间"));
    columnHeader(strip, "label_6", kDownloadWordX, 50, tr("下载量"));
    buttonHeader(strip, "label_7", kDetailButtonX, tr("详情"));
    buttonHeader(strip, "label_8", kDownloadButtonX, tr("下载"));
}

void GSMViewSharedCenter::placeTabHeaders(int type)
{
    const CentreRowColumns columns = centreRowColumns(type);
    // The same y and inset as columnHeader, so the moved headers line up exactly as they would if
    // built for this tab.
    mHeadDescription->move(columns.detailX - kListInset, 8);
    mHeadUserName->move(columns.userNameX - kListInset, 8);
}

void GSMViewSharedCenter::buildBottomStrip()
{
    // The offsets below centre the 7-pixel arrows and the 3-pixel line on the 20-pixel paging bar
    // that spans y 505 to 525.
    const int y = 505;
    mCurrentPageBtn = formChild<QPushButton>(
        this, "mCurrentPageBtn", QRect(kContentX + 49, y - 2, 40, 24),
        QStringLiteral("QPushButton{color:#40c5dd;font-size:16px;border:none;background:transparent;}"
                       "QPushButton:hover{color:#68aeb4;}"));
    mCurrentPageBtn->setText(QStringLiteral("1"));
    formChild<QWidget>(this, "line", QRect(kContentX + 93, y + 9, 114, 3),
                       QStringLiteral("background:#144e5b;"));
    mPreviousBtn = formChild<QPushButton>(this, "mPreviousBtn", QRect(kContentX + 330, y + 6, 18, 7),
                                          pictureButtonStyle(":/fangan_zuo.png", ":/fangan_zuo_kedianji.png",
                                                             ":/fangan_zuo_kedianji.png"));
    mPaging = new GSMWidgetPaging(this, 3);
    mPaging->setObjectName(QStringLiteral("mPaging"));
    mPaging->setGeometry(kContentX + 356, y, 329, 20);
    mNextBtn = formChild<QPushButton>(this, "mNextBtn", QRect(kContentX + 693, y + 6, 18, 7),
                                      pictureButtonStyle(":/fangan_you.png", ":/fangan_you_kedianji.png",
                                                         ":/fangan_you_kedianji.png"));
    mPreviousBtn->setCursor(Qt::PointingHandCursor);
    mNextBtn->setCursor(Qt::PointingHandCursor);
}
