// Every picture that the shared-configuration centre, its dialogs, rows and
// the local configuration list name is in the resource bundle, at the size
// of the button or strip that shows it, and each look of a button differs
// from its normal look.

#include "testmain.h"

#include <QImage>

namespace {

struct Looks
{
    QString normal;
    QStringList others;
    QSize size;
};

QList<Looks> centrePictures()
{
    return {
        {":/close_normal.png", {":/close_hover.png", ":/close_press.png"}, QSize(17, 15)},
        {":/fangan_sousuo.png", {":/fangan_sousuo_hoven.png", ":/fangan_sousuo_press.png"}, QSize(28, 28)},
        {":/fangan_zuo.png", {":/fangan_zuo_kedianji.png"}, QSize(18, 7)},
        {":/fangan_you.png", {":/fangan_you_kedianji.png"}, QSize(18, 7)},
        {":/peizhi.png", {}, QSize(888, 33)},
        {":/shared_normal.png", {":/shared_hoven.png", ":/shared_press.png"}, QSize(15, 17)},
        {":/rename.png", {":/rename_pre.png"}, QSize(15, 17)},
        {":/delete_normal.png", {":/delete_hoven.png", ":/delete_press.png"}, QSize(15, 17)},
        {":/pictures/pictures/zhu_zhinengmoshi_normal.png",
         {":/pictures/pictures/zhu_zhinengmoshi_hoven.png", ":/pictures/pictures/zhu_zhinengmoshi_press.png"},
         QSize(11, 12)},
    };
}

} // namespace

class TestShareCentrePictures : public QObject
{
    Q_OBJECT

private slots:
    void pictureIsInTheBundle_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QSize>("size");
        for (const Looks &looks : centrePictures())
            QTest::newRow(qPrintable(looks.normal)) << looks.normal << looks.others << looks.size;
    }
    void pictureIsInTheBundle()
    {
        QFETCH(QString, normal);
        QFETCH(QStringList, others);
        QFETCH(QSize, size);
        const QImage picture(normal);
        QVERIFY2(!picture.isNull(), qPrintable(normal));
        QCOMPARE(picture.size(), size);
        for (const QString &name : others) {
            const QImage look(name);
            QVERIFY2(!look.isNull(), qPrintable(name));
            QCOMPARE(look.size(), size);
            QVERIFY2(look != picture, qPrintable(name + " looks like " + normal));
        }
    }
};

TESSEL_TEST_MAIN(TestShareCentrePictures)
#include "tst_sharecentrepictures.moc"
