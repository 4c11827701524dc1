/*
 * Checks the trace helpers: the stamped line format, the function and value text, the words for
 * steps 0 to 3, and the debug messages the print functions write. Messages are collected by
 * swapping in a plain function as the Qt message handler. That function cannot carry any context,
 * so it writes into a list at file scope. Each DebugCapture clears that list and restores the
 * earlier handler when it is destroyed.
 */
#include "common/trace.h"

#include "testmain.h"

#include <QRegularExpression>

namespace {

QStringList captured;

void captureMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Messages that are not debug messages are dropped entirely while the capture is installed.
    if (type == QtDebugMsg)
        captured.append(message);
}

// Collects the debug messages written while it exists.
class DebugCapture
{
public:
    // qInstallMessageHandler returns the handler it replaces, which is kept so the destructor can
    // put it back.
    DebugCapture() : m_previous(qInstallMessageHandler(captureMessage)) { captured.clear(); }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return captured; }

private:
    QtMessageHandler m_previous;
};

// Anchored at the start of the line: year, month and day separated by single spaces, then two
// spaces, then the time with three-digit milliseconds.
const QString kStampPattern = QStringLiteral("^\\d{4} \\d\\d \\d\\d  \\d\\d:\\d\\d:\\d\\d\\.\\d{3}");

} // namespace

// Trace lines: time stamp, function trace text, step words.
class TestTrace : public QObject
{
    Q_OBJECT

private slots:
    void lineFormat()
    {
        const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9, 12));
        // The text follows the stamp with no separator, and 12 milliseconds are padded to "012".
        QCOMPARE(formatTraceLine(moment, QStringLiteral("hello")),
                 QStringLiteral("2024 03 05  07:08:09.012hello"));
        QCOMPARE(formatTraceLine(moment, QString()), QStringLiteral("2024 03 05  07:08:09.012"));
    }

    void functionText_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "setCPIFormValue" << "Enter"
                               << "Fuction : setCPIFormValue , Value : Enter ";
        QTest::newRow("not padded, empty value") << "f" << "" << "Fuction : f , Value :  ";
        // The %1 and %2 in the inputs come out unchanged, so the text is not built by chaining
        // QString::arg, which would replace such markers.
        QTest::newRow("markers in the name stay") << "a%2" << "%1" << "Fuction : a%2 , Value : %1 ";
    }
    void functionText()
    {
        QFETCH(QString, function);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(functionTraceText(function, value), text);
    }

    void stepWords_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("word");
        QTest::newRow("0") << 0 << "Enter";
        QTest::newRow("1") << 1 << "Equals";
        QTest::newRow("2") << 2 << "NotEquals";
        QTest::newRow("3") << 3 << "End";
        // Any step outside 0 to 3, negative ones included, gives an empty word.
        QTest::newRow("4") << 4 << "";
        QTest::newRow("7") << 7 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void stepWords()
    {
        QFETCH(int, step);
        QFETCH(QString, word);
        QCOMPARE(traceStepWord(step), word);
    }

    void writesOneStampedDebugMessage()
    {
        DebugCapture capture;
        QVERIFY(printTimeDebug(QStringLiteral("runUpdateExe ok1")));
        printFunctionStep(QStringLiteral("slot_X"), 3);
        // Step 7 has no word, but the line is still written, ending in "Value :  ".
        printFunctionStep(QStringLiteral("slot_Y"), 7);
        printFunctionValue(QStringLiteral("on_clickItem"), QStringLiteral("Enter"));
        // printNothing writes nothing, which is why exactly four messages are expected.
        printNothing(QStringLiteral("silent"));

        const QStringList messages = capture.messages();
        QCOMPARE(messages.size(), 4);
        const QStringList tails{
            QStringLiteral("runUpdateExe ok1"),
            QStringLiteral("Fuction : slot_X , Value : End "),
            QStringLiteral("Fuction : slot_Y , Value :  "),
            QStringLiteral("Fuction : on_clickItem , Value : Enter "),
        };
        for (int i = 0; i < tails.size(); ++i) {
            // The tail is escaped so its characters match literally, and the closing $ rules out
            // any text after it.
            const QRegularExpression line(kStampPattern + QRegularExpression::escape(tails[i]) + QLatin1Char('$'));
            QVERIFY2(line.match(messages[i]).hasMatch(), qPrintable(messages[i]));
        }
    }
};

TESSEL_TEST_MAIN(TestTrace)
#include "tst_trace.moc"
