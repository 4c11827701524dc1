// Every picture that the lighting, pairing, firmware and support pages name
// is in the resource bundle; those drawn for these pages at the size of the
// widget that shows them.

#include "vocabulary/mousetype.h"

#include "testmain.h"

#include <QImage>

// Every picture is loaded from the resource bundle; those with a valid expected size must also
// match it exactly.
class TestPagePictures : public QObject
{
    Q_OBJECT

private slots:
    void pictureIsInTheBundle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // The row is named after the picture, so a failure names it.
        auto add = [](const QString &name, QSize size) {
            QTest::newRow(qPrintable(name)) << name << size;
        };
        // Each mouse type from first to last needs a wheel and a logo picture, both 600×525.
        for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
            add(getMouseTypeFolderName(type) + QStringLiteral("_wheel"), QSize(600, 525));
            add(getMouseTypeFolderName(type) + QStringLiteral("_logo"), QSize(600, 525));
        }
        // Ten pictures numbered 0 to 9, each 21×21.
        for (int i = 0; i < 10; ++i)
            add(QStringLiteral("deng_%1").arg(i), QSize(21, 21));
        add(QStringLiteral("zhu_shezhikuang"), QSize(406, 515));
        add(QStringLiteral("deng_yansewaiquan"), QSize(130, 130));
        add(QStringLiteral("peiduibeijingkuang"), QSize(1097, 513));
        for (const char *step : {"yi", "er", "san", "si", "wu"})
            add(QStringLiteral("peidui_") + QLatin1String(step), QSize(200, 290));
        for (const char *arrow : {"shengji_zuo_n", "shengji_zuo_y", "shengji_you_n", "shengji_you_y"})
            add(QLatin1String(arrow), QSize(17, 28));
        for (const char *look : {"nr", "ov", "pre"})
            add(QStringLiteral("sj_background_") + QLatin1String(look), QSize(184, 290));
        add(QStringLiteral("sj_SimplifiedChinese"), QSize(898, 48));
        add(QStringLiteral("sj_") + getMouseTypeFolderName(KR64), QSize(184, 290));
        add(QStringLiteral("sj_") + getMouseTypeFolderName(K420), QSize(184, 290));
        for (int type : {KR740, KR160, KR160C, KR160Q, KR740C, KR740Q, KR420, KR610, KR830, KR420S, KR830S})
            add(QStringLiteral("sj_") + getMouseTypeFolderName(type), QSize(184, 290));
        // Shared with the frame and the navigation bar, drawn at their sizes.
        for (const char *state : {"normal", "hover", "press"})
            add(QStringLiteral("zhu_guangbi_") + QLatin1String(state), QSize());
        for (const char *state : {"normal", "press"})
            add(QStringLiteral("zhu_anniu_") + QLatin1String(state), QSize());
        add(QStringLiteral("tessel_logo"), QSize(82, 69));
    }
    void pictureIsInTheBundle()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // A null image means the resource is missing or unreadable.
        const QImage picture(QStringLiteral(":/pictures/pictures/%1.png").arg(name));
        QVERIFY2(!picture.isNull(), qPrintable(name));
        if (size.isValid())
            QCOMPARE(picture.size(), size);
    }
};

TESSEL_TEST_MAIN(TestPagePictures)
#include "tst_pagepictures.moc"
