#pragma once

// The form of the main window: the background, the stack of pages, the frame
// bars, the side bands, the local configuration list, the toast and the busy
// spinner, in this stacking order (later ones lie above earlier ones).
//
// Pages not built yet are placeholders (plain widgets under their object
// names). A page that lands replaces its placeholder in two lines: its member below takes the
// page's class, and its line in setupPages() makes the page instead of the
// plain widget (addPage gives it its object name and stack index).

class BottomWidget;
class BusySpinner;
class CloudSyncWidget;
class CodeWidget;
class GSMViewSharedCenter;
class GSMViewTraditionConfig;
class GSMWidgetTips;
class KMacroView;
class LightMain;
class MainSettingWidget;
class NavigationBar;
class QLabel;
class QMainWindow;
class QStackedWidget;
class QWidget;
class SupportWidget;
class TitleWidget;
class TopWidget;

// The pages of the stack, by index.
enum MainWindowPage : int {
    PageMainSetting = 0, // "MainSettingPage"
    PageLight = 1,       // "LightPage"
    PageMacro = 2,       // "mMacroView"
    PageShare = 3,       // "mSharePage"
    PageSupport = 4,     // "SupportPage"
    PageCloudSync = 5,   // "CloudSyncPage"
    PageCode = 6,        // "CodePage"
};
inline constexpr int kMainWindowPageCount = 7;

class Ui_MainWindow
{
public:
    QWidget *centralWidget = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    // The pages by stack index, and each under its object name.
    QWidget *pages[kMainWindowPageCount] = {};
    MainSettingWidget *MainSettingPage = nullptr;
    LightMain *LightPage = nullptr;
    KMacroView *mMacroView = nullptr;
    GSMViewSharedCenter *mSharePage = nullptr;
    SupportWidget *SupportPage = nullptr;
    CloudSyncWidget *CloudSyncPage = nullptr;
    CodeWidget *CodePage = nullptr;
    QLabel *label = nullptr;
    NavigationBar *navigationWidget = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_3 = nullptr;
    TitleWidget *Title_Widget = nullptr;
    TopWidget *Top_Widget = nullptr;
    BottomWidget *mBottomWidget = nullptr;
    GSMViewTraditionConfig *mTraditionConfigView = nullptr;
    GSMWidgetTips *mTipsWidget = nullptr;
    BusySpinner *mIndicatorWidget = nullptr;

    // Builds the form on the window. A style sheet given is put on the
    // window after the frame and before the pages are made (a window's
    // sheet set later restyles every page again).
    void setupUi(QMainWindow *window, const QString &styleSheet = QString());

    // The object name of a page.
    static const char *pageObjectName(int page);

private:
    // Puts a page made without a parent at its index of the stack, under
    // its object name; returns the page.
    template<typename Page>
    Page *addPage(MainWindowPage index, Page *page)
    {
        placePage(index, page);
        return page;
    }
    void placePage(MainWindowPage index, QWidget *page);
    void setupPages();
    void setupFrame();
};
