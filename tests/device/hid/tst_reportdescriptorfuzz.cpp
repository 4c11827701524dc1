// Feeds the report-descriptor parser random descriptors, descriptors built
// of random well-formed items, and mutations of those, and checks that it
// keeps its rules on each: it never reads past the bytes it is given (the
// descriptor lies in a buffer of exactly its size, so the address sanitizer
// sees any overread), it gives the same answer twice, and what it reports is
// consistent. Seeded and bounded:
//
//   TESSEL_FUZZ_SEED     seed of the run (default fixed; a failure names it)
//   TESSEL_FUZZ_CASES    most cases to run (default 200000)
//   TESSEL_FUZZ_SECONDS  longest run in seconds (default 2)
//
// Every case is made from (seed, case number) alone, so a failing case can
// be run again by its numbers. tests/device/hid/fuzz-descriptors.sh runs it
// longer in a build with the address and undefined-behaviour sanitizers.

#include "device/hid/reportdescriptor.h"

#include "testmain.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr quint32 kDefaultSeed = 0x5EED0516;
constexpr qint64 kDefaultCases = 200000;
constexpr int kDefaultSeconds = 2;
constexpr int kMaxRandomBytes = 300;
constexpr int kMaxItems = 80;

qint64 setting(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok, 0);
    return ok ? value : fallback;
}

// One short item: prefix (tag, type, size code) and its data, little endian.
void appendItem(QByteArray &out, int type, int tag, quint32 data, int size)
{
    const int sizeCode = size == 4 ? 3 : size;
    out.append(char((tag << 4) | (type << 2) | sizeCode));
    for (int i = 0; i < size; ++i)
        out.append(char((data >> (8 * i)) & 0xFF));
}

// Data that likes the edges: 0, 1, all ones and the largest values.
quint32 edgyData(QRandomGenerator &rng)
{
    static const quint32 edges[] = {0, 1, 2, 7, 8, 0x7F, 0x80, 0xFF, 0x100,
                                    0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0xFFFFFFFF};
    if (rng.bounded(2) == 0)
        return edges[rng.bounded(int(std::size(edges)))];
    return rng.generate();
}

// A descriptor of well-formed items, mostly those that bear on lengths.
QByteArray itemDescriptor(QRandomGenerator &rng)
{
    // (type, tag) of main, global and local items the parser handles, and
    // some it passes over.
    static const int items[][2] = {
        {0, 0x8}, {0, 0x9}, {0, 0xA}, {0, 0xB}, {0, 0xC}, {0, 0xA}, {0, 0xC}, // main
        {1, 0x0}, {1, 0x7}, {1, 0x8}, {1, 0x9}, {1, 0xA}, {1, 0xB}, {1, 0x1}, // global
        {2, 0x0}, {2, 0x1}, {2, 0x2},                                         // local
        {3, 0x0},                                                             // reserved
    };
    QByteArray out;
    const int count = int(rng.bounded(kMaxItems)) + 1;
    for (int i = 0; i < count; ++i) {
        if (rng.bounded(40) == 0) { // a long item, now and then
            const int size = int(rng.bounded(8));
            out.append(char(0xFE));
            out.append(char(size));
            out.append(char(rng.bounded(256)));
            for (int k = 0; k < size; ++k)
                out.append(char(rng.bounded(256)));
            continue;
        }
        const auto &item = items[rng.bounded(int(std::size(items)))];
        static const int sizes[] = {0, 1, 2, 4};
        appendItem(out, item[0], item[1], edgyData(rng), sizes[rng.bounded(4)]);
    }
    return out;
}

QByteArray randomBytes(QRandomGenerator &rng)
{
    QByteArray out(int(rng.bounded(kMaxRandomBytes + 1)), '\0');
    for (char &c : out)
        c = char(rng.bounded(256));
    return out;
}

// A few byte-level changes: flip, replace, insert, delete, repeat a slice,
// cut the end.
QByteArray mutated(QByteArray bytes, QRandomGenerator &rng)
{
    const int changes = int(rng.bounded(4)) + 1;
    for (int i = 0; i < changes && !bytes.isEmpty(); ++i) {
        const int at = int(rng.bounded(bytes.size()));
        switch (rng.bounded(6)) {
        case 0:
            bytes[at] = char(bytes.at(at) ^ (1 << rng.bounded(8)));
            break;
        case 1:
            bytes[at] = char(rng.bounded(256));
            break;
        case 2:
            bytes.insert(at, char(rng.bounded(256)));
            break;
        case 3:
            bytes.remove(at, 1);
            break;
        case 4:
            bytes.insert(at, bytes.mid(at, int(rng.bounded(16)) + 1));
            break;
        default:
            bytes.truncate(at);
            break;
        }
    }
    return bytes;
}

QByteArray makeCase(quint32 seed, quint32 number)
{
    const quint32 seedWords[] = {seed, number};
    QRandomGenerator rng(seedWords, 2);
    switch (number % 3) {
    case 0:
        return randomBytes(rng);
    case 1:
        return itemDescriptor(rng);
    default:
        return mutated(itemDescriptor(rng), rng);
    }
}

// How many collection items the bytes hold, read the way the parser reads
// items (so at most that many collections can come out).
int collectionItems(const QByteArray &bytes)
{
    int count = 0;
    int pos = 0;
    while (pos < bytes.size()) {
        const quint8 prefix = quint8(bytes.at(pos));
        if (prefix == 0xFE) {
            if (bytes.size() - pos < 3)
                break;
            pos += 3 + quint8(bytes.at(pos + 1));
            continue;
        }
        const int size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if ((prefix & 0xFC) == 0xA0)
            ++count;
        pos += 1 + size;
    }
    return count;
}

bool sameCollections(const QList<HidCollectionInfo> &a, const QList<HidCollectionInfo> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const HidCollectionInfo &x = a.at(i);
        const HidCollectionInfo &y = b.at(i);
        if (x.usagePage != y.usagePage || x.usage != y.usage
            || x.inputReportLength != y.inputReportLength
            || x.outputReportLength != y.outputReportLength
            || x.featureReportLength != y.featureReportLength
            || x.featureReportIds != y.featureReportIds || x.numberedReports != y.numberedReports)
            return false;
    }
    return true;
}

// The rule the result breaks, empty when it keeps them all.
QString brokenRule(const QByteArray &bytes, const QList<HidCollectionInfo> &result)
{
    if (result.size() > collectionItems(bytes))
        return QStringLiteral("more collections than collection items");
    for (const HidCollectionInfo &c : result) {
        if (c.featureReportIds.isEmpty() != (c.featureReportLength == 0))
            return QStringLiteral("feature ids and feature length disagree");
        QList<quint8> ids = c.featureReportIds;
        std::sort(ids.begin(), ids.end());
        if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
            return QStringLiteral("a feature report id listed twice");
        if (!c.numberedReports && !(ids.isEmpty() || ids == QList<quint8>{0}))
            return QStringLiteral("report ids without numbered reports");
    }
    return QString();
}

// The case being parsed, so that a crash (a failed assertion, a sanitizer
// finding) names it before the process ends.
struct CurrentCase
{
    quint32 seed = 0;
    qint64 number = -1;
    const QByteArray *descriptor = nullptr;
};
CurrentCase currentCase;
QtMessageHandler previousHandler = nullptr;

void printCurrentCase()
{
    if (currentCase.number < 0 || !currentCase.descriptor)
        return;
    std::fprintf(stderr, "while parsing case %lld of TESSEL_FUZZ_SEED=0x%x: %s\n",
                 currentCase.number, currentCase.seed,
                 currentCase.descriptor->toHex(' ').constData());
}

void namingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        printCurrentCase();
    previousHandler(type, context, message);
}

} // namespace

// Present only in builds with a sanitizer: called before it ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

class TestReportDescriptorFuzz : public QObject
{
    Q_OBJECT

private slots:
    void randomAndMutatedDescriptorsKeepTheRules()
    {
        const quint32 seed = quint32(setting("TESSEL_FUZZ_SEED", kDefaultSeed));
        const qint64 maxCases = setting("TESSEL_FUZZ_CASES", kDefaultCases);
        const qint64 maxMs = setting("TESSEL_FUZZ_SECONDS", kDefaultSeconds) * 1000;
        previousHandler = qInstallMessageHandler(namingHandler);
        const auto restore = qScopeGuard([] {
            currentCase = CurrentCase();
            qInstallMessageHandler(previousHandler);
        });
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(printCurrentCase);
        QElapsedTimer clock;
        clock.start();
        qint64 cases = 0;
        for (; cases < maxCases && clock.elapsed() < maxMs; ++cases) {
            const QByteArray descriptor = makeCase(seed, quint32(cases));
            currentCase = CurrentCase{seed, cases, &descriptor};
            // A buffer of exactly the descriptor's size: no terminating NUL
            // beyond it that an overread could touch unseen.
            const std::vector<char> exact(descriptor.cbegin(), descriptor.cend());
            const QList<HidCollectionInfo> first = parseReportDescriptor(
                QByteArray::fromRawData(exact.data(), int(exact.size())));
            const QList<HidCollectionInfo> second = parseReportDescriptor(descriptor);
            QString broken = brokenRule(descriptor, first);
            if (broken.isEmpty() && !sameCollections(first, second))
                broken = QStringLiteral("two parses differ");
            QVERIFY2(broken.isEmpty(),
                     qPrintable(QStringLiteral("%1 (TESSEL_FUZZ_SEED=0x%2, case %3): %4")
                                    .arg(broken)
                                    .arg(seed, 0, 16)
                                    .arg(cases)
                                    .arg(QString::fromLatin1(descriptor.toHex(' ')))));
        }
        qInfo("%lld descriptors in %lld ms, seed 0x%x", cases, clock.elapsed(), seed);
        QVERIFY(cases > 0);
    }
};

TESSEL_TEST_MAIN(TestReportDescriptorFuzz)
#include "tst_reportdescriptorfuzz.moc"
