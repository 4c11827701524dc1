/*
 * Checks that an arbitrary name becomes a usable local file name. Slashes, backslashes and control
 * characters turn into underscores, and leading dots, surrounding blanks and invisible format
 * characters are removed. The given suffix is forced, with its exact letter case, and the result
 * is empty when nothing usable is left. The second pair of functions checks that long names are
 * cut to both the character and the UTF-8 byte limit, keeping the suffix and never splitting a
 * surrogate pair. Each _data function supplies the rows that its like-named test reads with
 * QFETCH.
 */
#include "common/safefilename.h"

#include "testmain.h"

class TestSafeFileName : public QObject
{
    Q_OBJECT

private slots:
    void cleansNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");

        const QString json = QStringLiteral(".json");
        QTest::newRow("plain, no suffix") << "宏 1.json" << QString() << "宏 1.json";
        QTest::newRow("suffix kept") << "m.json" << json << "m.json";
        QTest::newRow("suffix added") << "m" << json << "m.json";
        QTest::newRow("suffix letter case made exact") << "M.JSON" << json << "M.json";
        // Only a suffix that matches in full, ignoring case, counts as present: ".txt" stays and
        // ".json" is added after it.
        QTest::newRow("other suffix kept before the forced one") << "x.txt" << json << "x.txt.json";
        QTest::newRow("slash") << "a/b.json" << json << "a_b.json";
        QTest::newRow("backslash") << "a\\b" << json << "a_b.json";
        // Slashes become underscores first, giving ".._.._etc_passwd"; stripping the leading dots
        // then leaves "_.._etc_passwd".
        QTest::newRow("climbing path") << "../../etc/passwd" << QString() << "_.._etc_passwd";
        // The literal is split after \x7f because a hex escape would otherwise swallow the
        // following "d" as another hex digit.
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc\x7f" "d") << QString() << "a_b_c_d";
        QTest::newRow("leading dots") << "..hidden" << QString() << "hidden";
        QTest::newRow("dot name") << ".x" << json << "x.json";
        // Blanks are trimmed both around the whole name and before the suffix, so "  m  .json "
        // ends up as "m.json".
        QTest::newRow("blanks trimmed") << "  m  .json " << json << "m.json";
        // Characters such as "?" and "=" are not replaced.
        QTest::newRow("query characters stay") << "x?y=1" << json << "x?y=1.json";
        // An empty result gets no suffix added.
        QTest::newRow("empty") << "" << json << "";
        QTest::newRow("dot") << "." << QString() << "";
        QTest::newRow("dot dot") << ".." << json << "";
        // Stripping the leading dot leaves "json", which no longer ends in ".json", so the suffix
        // is added again.
        QTest::newRow("suffix alone") << ".json" << json << "json.json";
        QTest::newRow("blanks and dots only") << " . . " << json << "";
        // Format characters go without a trace: a right-to-left override
        // would show "gpj.exe" reversed, a leading mark would hide a dot.
        QTest::newRow("direction marks") << QStringLiteral("\u200Ea\u200Fb") << QString() << "ab";
        // The override goes, the visible ".exe" stays as ordinary text, and the name still ends in
        // the forced ".json".
        QTest::newRow("right-to-left override")
            << QStringLiteral("x\u202Egpj.exe") << json << "xgpj.exe.json";
        QTest::newRow("embeddings and pop")
            << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd") << QString() << "abcd";
        QTest::newRow("isolates") << QStringLiteral("\u2066a\u2067b\u2068c\u2069") << json << "abc.json";
        QTest::newRow("byte order mark and zero-width joiners")
            << QStringLiteral("\uFEFFm\u200Dn\u200Co") << QString() << "mno";
        QTest::newRow("soft hyphen and word joiner")
            << QStringLiteral("a\u00ADb\u2060c") << QString() << "abc";
        // The mark is removed before the leading dots are stripped; otherwise the dot would not be
        // leading and would survive.
        QTest::newRow("mark before a leading dot") << QStringLiteral("\u200E.hidden") << QString() << "hidden";
        // fromUcs4 stores each tag character as a surrogate pair, and both halves are removed
        // together.
        QTest::newRow("tag characters beyond the basic plane")
            << QString::fromUcs4(U"a\U000E0001b\U000E0041c") << QString() << "abc";
        QTest::newRow("only format characters") << QStringLiteral("\u202E\u200F") << json << "";
    }
    void cleansNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(safeLocalFileName(name, suffix), expected);
    }

    void cutsLongNamesKeepingTheSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");

        QTest::newRow("300 letters") << QString(300, QLatin1Char('a')) << ".json"
                                     << QString(95, QLatin1Char('a')) + ".json";
        QTest::newRow("100 letters without suffix") << QString(100, QLatin1Char('b')) << QString()
                                                    << QString(100, QLatin1Char('b'));
        // Three bytes each in UTF-8: the byte limit comes first.
        QTest::newRow("Chinese") << QString(150, QChar(0x5B8F)) << ".json"
                                 << QString(65, QChar(0x5B8F)) + ".json";
        // A character outside the basic plane is never split.
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        QString manyEmoji;
        for (int i = 0; i < 60; ++i)
            manyEmoji += emoji;
        QString fortyEight;
        for (int i = 0; i < 48; ++i)
            fortyEight += emoji;
        // 48 emoji take 192 bytes plus 5 for the suffix, 197; a 49th would make 201, past the 200
        // bytes the Chinese row ends at.
        QTest::newRow("surrogate pairs") << manyEmoji << ".json" << fortyEight + ".json";
    }
    void cutsLongNamesKeepingTheSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        const QString safe = safeLocalFileName(name, suffix);
        QCOMPARE(safe, expected);
        // toUcs4 counts code points, so each surrogate pair counts as one character here.
        QVERIFY(safe.toUcs4().size() <= kSafeFileNameMaxChars);
        QVERIFY(safe.toUtf8().size() <= kSafeFileNameMaxBytes);
    }
};

TESSEL_TEST_MAIN(TestSafeFileName)
#include "tst_safefilename.moc"
