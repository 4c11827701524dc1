/*
 * Builds the main window's form. setupUi makes the central widget with its background, then the
 * page stack, then the frame widgets. It puts the style sheet on the window and only then makes
 * the pages, so each page takes its looks once. Pages enter the stack through addPage and
 * placePage in index order, named from pageObjectName's table, which follows MainWindowPage.
 */
#include "widgets/formchild.h"
#include "shell/ui_mainwindow.h"

#include "pages/cloudsync/cloudsyncwidget.h"
#include "pages/codewidget.h"
#include "pages/lightmain.h"
#include "pages/macroedit/kmacroview.h"
#include "pages/mainsettingwidget.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "pages/supportwidget.h"

#include "widgets/bottomwidget.h"
#include "widgets/busyspinner.h"
#include "widgets/gsmwidgettips.h"
#include "widgets/navigationbar.h"
#include "widgets/titlewidget.h"
#include "widgets/topwidget.h"

#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>

const char *Ui_MainWindow::pageObjectName(int page)
{
    // Indexed by MainWindowPage; an index outside 0 to 6, such as -1 or 7, gives an empty name
    // instead of reading past the table.
    static const char *const names[kMainWindowPageCount] = {
        "MainSettingPage", "LightPage", "mMacroView", "mSharePage",
        "SupportPage", "CloudSyncPage", "CodePage",
    };
    return page >= 0 && page < kMainWindowPageCount ? names[page] : "";
}

void Ui_MainWindow::setupUi(QMainWindow *window, const QString &styleSheet)
{
    // A name the window already has is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(1200, 730);
    window->setWindowTitle(QStringLiteral("MainWindow"));
    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    centralWidget->setStyleSheet(QStringLiteral(
        "QWidget#centralWidget\n{\nborder-image: url(:/pictures/pictures/zhu_qudongbeijing.png);\n}"));
    // The stack first, below the frame; the frame fits its texts before the
    // window wears the style sheet, the pages are made under it.
    stackedWidget = formChild<QStackedWidget>(centralWidget, "stackedWidget",
                                              QRect(26, 113, 1150, 552));
    stackedWidget->setEnabled(true);
    // Made after the stack, so the frame widgets lie above it, since a later sibling is drawn over
    // an earlier one.
    setupFrame();
    // An empty sheet leaves the window's own sheet as it is.
    if (!styleSheet.isEmpty())
        window->setStyleSheet(styleSheet);
    setupPages();
    window->setCentralWidget(centralWidget);
    // Set once every page exists; index 3 is the share page.
    stackedWidget->setCurrentIndex(PageShare);
}

void Ui_MainWindow::setupPages()
{
    // In stack order; one line per page. Each page is made inside the stack
    // of a window that wears its style sheet already, so its widgets take
    // their looks once instead of again on a move or a later sheet.
    MainSettingPage = addPage(PageMainSetting, new MainSettingWidget(stackedWidget));
    LightPage = addPage(PageLight, new LightMain(stackedWidget));
    mMacroView = addPage(PageMacro, new KMacroView(stackedWidget));
    mSharePage = addPage(PageShare, new GSMViewSharedCenter(stackedWidget));
    SupportPage = addPage(PageSupport, new SupportWidget(stackedWidget));
    CloudSyncPage = addPage(PageCloudSync, new CloudSyncWidget(stackedWidget));
    CodePage = addPage(PageCode, new CodeWidget(stackedWidget));
}

void Ui_MainWindow::placePage(MainWindowPage index, QWidget *page)
{
    // Pages must come in index order with none skipped (checked in debug builds). With 2 pages in
    // the stack, page 2 is appended at index 2, so the stack index, pages[] and the enum stay in
    // step.
    Q_ASSERT(stackedWidget->count() == index);
    page->setObjectName(QLatin1String(pageObjectName(index)));
    stackedWidget->insertWidget(index, page);
    pages[index] = page;
}

void Ui_MainWindow::setupFrame()
{
    // Each widget made later lies above those before it. The title bar, bottom bar, configuration
    // list, toast and spinner therefore sit over the pages.
    label = formChild<QLabel>(centralWidget, "label", QRect(11, 32, 14, 661));
    navigationWidget = formChild<NavigationBar>(centralWidget, "navigationWidget",
                                                QRect(51, 79, 1100, 34));
    label_2 = formChild<QLabel>(centralWidget, "label_2", QRect(11, 32, 15, 661),
                                QStringLiteral("border-image: url(:/pictures/pictures/zhu_shezhikuang_z.png);"));
    label_3 = formChild<QLabel>(centralWidget, "label_3", QRect(1176, 36, 15, 661),
                                QStringLiteral("border-image: url(:/pictures/pictures/zhu_shezhikuang_y.png);"));
    Title_Widget = formChild<TitleWidget>(centralWidget, "Title_Widget", QRect(0, 0, 1200, 64),
                                          QStringLiteral("QWidget#Title_Widget\n{\nbackground:transparent;\n"
                                                         "border:0px;\n}\n\t"));
    // A child of the title widget, so its rectangle is relative to that widget.
    Top_Widget = formChild<TopWidget>(Title_Widget, "Top_Widget", QRect(17, 16, 1168, 48));
    mBottomWidget = formChild<BottomWidget>(centralWidget, "mBottomWidget", QRect(17, 665, 1168, 53));
    mTraditionConfigView = formChild<GSMViewTraditionConfig>(centralWidget, "mTraditionConfigView",
                                                             QRect(796, 138, 342, 519));
    mTipsWidget = formChild<GSMWidgetTips>(centralWidget, "mTipsWidget", QRect(517, 300, 165, 110));
    // Made last, so the spinner lies above every other widget, the toast included.
    mIndicatorWidget = formChild<BusySpinner>(centralWidget, "mIndicatorWidget",
                                              QRect(600, 300, 60, 60));
}
