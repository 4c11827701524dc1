#include "device/hid/reportdescriptor.h"

#include <QMap>
#include <QVector>
#include <algorithm>
#include <optional>

namespace {

// Item types of a short item (bits 2..3 of the prefix).
enum ItemType : quint8 { MainItem = 0, GlobalItem = 1, LocalItem = 2 };

// Tags (bits 4..7 of the prefix) of the items the lengths depend on.
enum MainTag : quint8 {
    InputTag = 0x8,
    OutputTag = 0x9,
    CollectionTag = 0xA,
    FeatureTag = 0xB,
    EndCollectionTag = 0xC,
};
enum GlobalTag : quint8 {
    UsagePageTag = 0x0,
    ReportSizeTag = 0x7,
    ReportIdTag = 0x8,
    ReportCountTag = 0x9,
    PushTag = 0xA,
    PopTag = 0xB,
};
enum LocalTag : quint8 { UsageTag = 0x0, UsageMinimumTag = 0x1 };

// Prefix of a long item; its second byte is the data size.
constexpr quint8 kLongItemPrefix = 0xFE;

// Sums of report bits are held below this bound, far above the longest
// length a 16-bit field can carry, so that no descriptor can overflow them.
constexpr quint64 kBitsCap = quint64(0x10000) * 8;
constexpr quint16 kLengthCap = 0xFFFF;

enum ReportKind { Input = 0, Output = 1, Feature = 2, ReportKindCount = 3 };

struct GlobalState
{
    quint32 usagePage = 0;
    quint32 reportSize = 0;
    quint32 reportCount = 0;
    quint8 reportId = 0;
};

// A usage as written in the descriptor: a 4-byte usage carries its own
// page in the high 16 bits, a shorter one takes the current usage page.
struct RawUsage
{
    quint32 value = 0;
    bool extended = false;
};

struct LocalState
{
    QVector<RawUsage> usages;
    QVector<RawUsage> usageMinimums;
};

// Bits per report id of one kind, with the ids in order of first appearance.
struct ReportBits
{
    QList<quint8> ids;
    QMap<quint8, quint64> bits;

    void add(quint8 id, quint64 itemBits)
    {
        if (!bits.contains(id))
            ids.append(id);
        bits[id] = std::min(bits.value(id) + std::min(itemBits, kBitsCap), kBitsCap);
    }

    // The longest report in bytes plus the report id byte; 0 without reports.
    quint16 length() const
    {
        quint64 longest = 0;
        for (const quint64 b : bits)
            longest = std::max(longest, b);
        if (bits.isEmpty())
            return 0;
        return quint16(std::min<quint64>((longest + 7) / 8 + 1, kLengthCap));
    }
};

struct CollectionBuilder
{
    HidCollectionInfo info;
    ReportBits reports[ReportKindCount];

    HidCollectionInfo finish() const
    {
        HidCollectionInfo result = info;
        result.inputReportLength = reports[Input].length();
        result.outputReportLength = reports[Output].length();
        result.featureReportLength = reports[Feature].length();
        result.featureReportIds = reports[Feature].ids;
        return result;
    }
};

class Parser
{
public:
    explicit Parser(const QByteArray &descriptor) : m_data(descriptor) {}

    QList<HidCollectionInfo> run()
    {
        int pos = 0;
        const int size = m_data.size();
        while (pos < size) {
            const quint8 prefix = byteAt(pos);
            if (prefix == kLongItemPrefix) {
                // Long item: prefix, data size, tag, data. Nothing in it
                // bears on report lengths.
                if (size - pos < 3)
                    break;
                const int dataSize = byteAt(pos + 1);
                if (size - pos - 3 < dataSize)
                    break;
                pos += 3 + dataSize;
                continue;
            }
            const int sizeCode = prefix & 0x03;
            const int dataSize = sizeCode == 3 ? 4 : sizeCode;
            if (size - pos - 1 < dataSize)
                break; // the item is cut off
            const quint32 data = readData(pos + 1, dataSize);
            handleItem(ItemType((prefix >> 2) & 0x03), quint8(prefix >> 4), data, dataSize);
            pos += 1 + dataSize;
        }
        if (m_depth > 0 && m_current)
            m_result.append(m_current->finish());
        return m_result;
    }

private:
    quint8 byteAt(int pos) const { return quint8(m_data.at(pos)); }

    quint32 readData(int pos, int dataSize) const
    {
        quint32 value = 0;
        for (int i = 0; i < dataSize; ++i)
            value |= quint32(byteAt(pos + i)) << (8 * i);
        return value;
    }

    void handleItem(ItemType type, quint8 tag, quint32 data, int dataSize)
    {
        switch (type) {
        case MainItem:
            handleMain(tag);
            m_local = LocalState(); // local items last until the next main item
            break;
        case GlobalItem:
            handleGlobal(tag, data);
            break;
        case LocalItem:
            handleLocal(tag, data, dataSize);
            break;
        default:
            break; // reserved item type
        }
    }

    void handleMain(quint8 tag)
    {
        switch (tag) {
        case CollectionTag:
            if (m_depth == 0) {
                m_current = CollectionBuilder();
                const RawUsage usage = collectionUsage();
                m_current->info.usagePage =
                    quint16(usage.extended ? usage.value >> 16 : m_global.usagePage);
                m_current->info.usage = quint16(usage.value & 0xFFFF);
            }
            ++m_depth;
            break;
        case EndCollectionTag:
            if (m_depth == 0)
                break; // unbalanced: ignored
            if (--m_depth == 0 && m_current) {
                m_result.append(m_current->finish());
                m_current.reset();
            }
            break;
        case InputTag:
            addReportItem(Input);
            break;
        case OutputTag:
            addReportItem(Output);
            break;
        case FeatureTag:
            addReportItem(Feature);
            break;
        default:
            break;
        }
    }

    void handleGlobal(quint8 tag, quint32 data)
    {
        switch (tag) {
        case UsagePageTag:
            m_global.usagePage = data;
            break;
        case ReportSizeTag:
            m_global.reportSize = data;
            break;
        case ReportIdTag:
            if (data <= 0xFF)
                m_global.reportId = quint8(data);
            break;
        case ReportCountTag:
            m_global.reportCount = data;
            break;
        case PushTag:
            m_globalStack.append(m_global);
            break;
        case PopTag:
            if (!m_globalStack.isEmpty())
                m_global = m_globalStack.takeLast();
            break;
        default:
            break; // logical/physical ranges, units: no bearing on lengths
        }
    }

    void handleLocal(quint8 tag, quint32 data, int dataSize)
    {
        const RawUsage usage{data, dataSize == 4};
        if (tag == UsageTag)
            m_local.usages.append(usage);
        else if (tag == UsageMinimumTag)
            m_local.usageMinimums.append(usage);
    }

    // The usage that names a collection: its first usage, else the first
    // usage minimum, else 0.
    RawUsage collectionUsage() const
    {
        if (!m_local.usages.isEmpty())
            return m_local.usages.first();
        if (!m_local.usageMinimums.isEmpty())
            return m_local.usageMinimums.first();
        return RawUsage();
    }

    void addReportItem(ReportKind kind)
    {
        if (m_depth == 0 || !m_current)
            return; // a report field outside every collection belongs to none
        const quint64 bits = quint64(m_global.reportSize) * m_global.reportCount;
        m_current->reports[kind].add(m_global.reportId, bits);
        if (m_global.reportId != 0)
            m_current->info.numberedReports = true;
    }

    const QByteArray &m_data;
    GlobalState m_global;
    QVector<GlobalState> m_globalStack;
    LocalState m_local;
    int m_depth = 0;
    std::optional<CollectionBuilder> m_current;
    QList<HidCollectionInfo> m_result;
};

} // namespace

QList<HidCollectionInfo> parseReportDescriptor(const QByteArray &descriptor)
{
    return Parser(descriptor).run();
}
