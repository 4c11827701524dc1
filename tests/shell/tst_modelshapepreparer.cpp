// The pages readied for a model while its open runs: whatever was prepared,
// and whether its steps ran or were dropped, the open result's model leaves
// the main settings and lighting pages exactly as pages that were never
// prepared show that model.

#include "config/mouseconfigcontrol.h"
#include "config/templates.h"
#include "pages/cpiform.h"
#include "pages/cpipage.h"
#include "pages/lightmain.h"
#include "pages/lightmodecombobox.h"
#include "pages/lightoperator.h"
#include "pages/mainsettingwidget.h"
#include "pages/mouselightwidget.h"
#include "pages/showmousewidget.h"
#include "shell/modelshapepreparer.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"
#include "widgets/lookwhenshown.h"
#include "widgets/myslider.h"

#include "testenvironment.h"
#include "testmain.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

// The main settings and lighting pages as the window holds them (hidden
// behind the no-device page until an open result).
struct Pages
{
    MainSettingWidget settings;
    LightMain lighting;
};

// What the open result does to the pages for a model.
void applyOpenResult(Pages &pages, int mouseType)
{
    MouseConfigControl::instance()->setMouseType(mouseType);
    pages.lighting.setMouseType(mouseType);
    pages.settings.setMouseType(mouseType);
    LightColorParam record{};
    record.logo = {2, 0, 8, 0xff0000};
    record.wheel = {1, 1, 5, 0x00ff00};
    pages.lighting.slot_SetLightParameter(record);
}

// The model-dependent shape of both pages, as a user would see it once the
// pages show: CPI rows shown with their scale and value, the mode lists
// that would show with their entries, and both pictures.
QStringList shapeOf(Pages &pages)
{
    QStringList shape;
    CPIPage *cpi = pages.settings.cpiPage();
    shape << QStringLiteral("levels %1").arg(cpi->levelCount());
    for (int i = 0; i < CPIPage::kRowCount; ++i) {
        CPIForm *row = cpi->row(i);
        shape << QStringLiteral("row %1 shown %2 %3-%4 at %5 enabled %6")
                     .arg(i)
                     .arg(row->isVisibleTo(cpi))
                     .arg(row->slider()->minimum())
                     .arg(row->slider()->maximum())
                     .arg(row->slider()->value())
                     .arg(row->slider()->isEnabled());
    }
    shape << pages.settings.mousePicture()->picture()->styleSheet();
    LightOperator *panel = pages.lighting.panel();
    for (LightModeComboBox *list : panel->findChildren<LightModeComboBox *>()) {
        if (!list->isVisibleTo(panel))
            continue;
        shape << QStringLiteral("modes of %1: %2 entries, showing \"%3\", the panel's %4")
                     .arg(list->mouseType())
                     .arg(list->popupList()->count())
                     .arg(list->lineEdit()->text())
                     .arg(list == panel->modeList());
    }
    shape << pages.lighting.picture()->picture()->styleSheet();
    return shape;
}

} // namespace

class TestModelShapePreparer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(MouseConfigControl::init());
    }

    void cleanup() { MouseConfigControl::resetInstance(); }

    // Rows: the model the pages showed before (0: none yet), the model the
    // arrived product id named, whether its steps ran before the result,
    // and the model the open result gives.
    void theResultsModelDecides_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<quint16>("arrivedId");
        QTest::addColumn<bool>("stepsRan");
        QTest::addColumn<int>("opened");
        const auto cable = [](int type) { return findModelByType(type)->cableProductId; };
        QTest::newRow("first open, same model") << 0 << cable(KR64) << true << int(KR64);
        QTest::newRow("first open, same model by its receiver")
            << 0 << findModelByType(KR740)->receiverProductId << true << int(KR740);
        QTest::newRow("another model arrived, seven levels opened")
            << 0 << cable(KR740) << true << int(KR64);
        QTest::newRow("another model arrived, five levels opened")
            << 0 << cable(KR64) << true << int(KR740);
        QTest::newRow("another light model arrived") << 0 << cable(KR610) << true << int(KR740);
        QTest::newRow("result before the steps") << 0 << cable(KR740) << false << int(KR64);
        QTest::newRow("later open, same model") << int(KR64) << cable(KR64) << true << int(KR64);
        QTest::newRow("later open, a new model prepared")
            << int(KR64) << cable(KR740) << true << int(KR740);
        QTest::newRow("later open, another model prepared than opened")
            << int(KR740) << cable(KR610) << true << int(KR740);
        QTest::newRow("unknown id") << int(KR64) << quint16(0x7fff) << true << int(KR740);
    }

    void theResultsModelDecides()
    {
        QFETCH(int, before);
        QFETCH(quint16, arrivedId);
        QFETCH(bool, stepsRan);
        QFETCH(int, opened);

        Pages reference;
        applyOpenResult(reference, opened);
        const QStringList expected = shapeOf(reference);

        Pages pages;
        if (before != 0)
            applyOpenResult(pages, before);
        ModelShapePreparer preparer(&pages.settings, &pages.lighting);
        preparer.prepareForProductId(arrivedId);
        if (stepsRan)
            QTRY_VERIFY(!preparer.isPreparing());
        else
            preparer.cancel();
        applyOpenResult(pages, opened);
        // A step left over would run now.
        QTest::qWait(50);

        QCOMPARE(shapeOf(pages), expected);
    }

    // The steps only ready what stays hidden: the lighting panel keeps the
    // mode list it shows (none before the first record).
    void preparingShowsNothing()
    {
        Pages pages;
        ModelShapePreparer preparer(&pages.settings, &pages.lighting);
        preparer.prepare(KR740);
        QTRY_VERIFY(!preparer.isPreparing());
        QVERIFY(!pages.lighting.panel()->modeList());
        for (LightModeComboBox *list : pages.lighting.panel()->findChildren<LightModeComboBox *>())
            QVERIFY(!list->isVisibleTo(pages.lighting.panel()));
    }

    // A page not shown yet gets a step per frame picture it waits to show;
    // a page with none gets none, and cancel() drops them. The page still
    // takes its look when it shows.
    void picturesOfAPageNotShownYet()
    {
        Pages pages;
        ModelShapePreparer preparer(&pages.settings, &pages.lighting);
        QWidget page;
        page.resize(406, 515);
        preparer.preparePicturesOf(&page);
        QVERIFY(!preparer.isPreparing());

        auto *frame = new QWidget(&page);
        frame->resize(page.size());
        const QString look = QStringLiteral("border-image:url(:/pictures/pictures/zhu_shezhikuang.png);");
        setStyleSheetWhenShown(frame, look);
        preparer.preparePicturesOf(&page);
        QVERIFY(preparer.isPreparing());
        QTRY_VERIFY(!preparer.isPreparing());
        preparer.preparePicturesOf(&page);
        preparer.cancel();
        QVERIFY(!preparer.isPreparing());

        QVERIFY(frame->styleSheet().isEmpty());
        page.show();
        QCOMPARE(frame->styleSheet(), look);
    }
};

TESSEL_GUI_TEST_MAIN(TestModelShapePreparer)
#include "tst_modelshapepreparer.moc"
