#pragma once

#include "common/deviceclock.h"
#include "config/oldformats.h"
#include "device/kr610/kr610channels.h"
#include "device/kr610/kr610profile.h"
#include "device/zemkousbdriver.h"

#include <QByteArray>

#include <memory>

#include "device/hid/hidbackend.h"

// The driver of the second brand's line: KR420, KR610, KR830, KR420S and
// KR830S (mouse types 9, 10, 13, 14, 15). The mouse is reached through two
// feature channels (device/kr610/kr610channels.h): every request goes out on
// the command channel, every reply, status report and data block comes and
// goes on the data channel (device/kr610/kr610protocol.h). After each
// transfer the driver asks the mouse for its status until the mouse says
// done (at most kStatusAttempts queries, kStatusRetryMs apart).
//
// The profile is read whole and written back only after a profile has been
// read from the same mouse: the write carries the model region and the echo
// bytes of that read, sealed with the adjustment it gave, and passes the
// model check of the installation (device/kr610/kr610profile.h) first.
//
// Every wait goes through the injected DeviceClock. Used only on the device
// worker thread by its manager, which owns it.
class USBDriver_610 : public ZemkoUSBDriver
{
    Q_OBJECT

public:
    enum class Channel { Command, Data };

    // Status queries of one wait, and the pause after a query that was not
    // done yet.
    static constexpr int kStatusAttempts = 4;
    static constexpr int kStatusRetryMs = 100;
    // Pause between a write and its first status query.
    static constexpr int kWriteSettleMs = 100;
    // Pause between a macro read and its status query.
    static constexpr int kMacroReadSettleMs = 50;
    // Longest wait for one feature report transfer; a transfer that runs
    // out of it fails like any other.
    static constexpr int kTransferTimeoutMs = kHidTransferTimeoutMs;

    explicit USBDriver_610(DeviceClock &clock = DeviceClock::system(), QObject *parent = nullptr);
    ~USBDriver_610() override;

    bool isOpen() const;
    // Whether a profile has been read from the mouse opened last.
    bool hasProfile() const { return m_hasProfile; }
    // The image and adjustment of the last profile read (zero before).
    QByteArray profileImage() const { return m_image; }
    Kr610::Adjustment adjustment() const { return m_adjustment; }
    USHORT GetVersionNumber() const { return m_versionNumber; }

    // Reads the macro of a macro index. False for an empty slot, a refused
    // reply or a failed status; the macro changes only on success.
    bool ReadOneMacro(quint8 macroIndex, GunShootMacro &macro);
    // Writes the macro under the index; a macro of more than 511 items (the
    // end pair counted) is refused before anything is sent.
    bool SetMacroStruct(const GunShootMacro &macro, quint8 macroIndex);
    // Waits for the mouse to report status index 1 to 3 as done (0); the
    // last status byte read is left in status.
    bool GetStatus(quint8 &status, int statusIndex);

    // One request body on a channel (report id in front, zeros after); a body
    // longer than the channel's report is refused.
    bool WriteCommand(Channel channel, const QByteArray &body);
    // The first length bytes (report id included) of the channel's report.
    bool ReadCommand(Channel channel, QByteArray &buffer, int length);
    bool SetFeatureReport(Channel channel, const QByteArray &body);
    bool GetFeatureReport(Channel channel, QByteArray &buffer, int length);
    void CloseChannels();
    // The model check of the installation, then the seal, over an image of
    // at least 481 bytes; false (and the image unchanged) when the check
    // fails.
    bool VerifyAndSealProfile(quint8 *image);

    // The macro of a macro reply (see Kr610::decodeMacroReply).
    static bool parseMacroBlock(const QByteArray &reply, GunShootMacro &macro);

public slots:
    // Opens both channels of the first mouse with the wanted ids; closes what
    // was open first and forgets the profile of the mouse opened before.
    bool InitDevice() override;
    void UnInitDevice() override;
    void SetVidPid(USHORT productId, USHORT vendorId) override;
    // The 1024-byte screen-picture block.
    bool WriteDataBlock(const QByteArray &block) override;
    bool ReadDataBlock(QByteArray &block) override;
    // Reads the profile: the first 476 bytes of the image go to the caller
    // (also when the model check then fails the read).
    bool GetProfileData(QByteArray &profile) override;
    // Writes a 476-byte profile over the image of the last read.
    bool SetProfileData(const QByteArray &profile) override;

private:
    struct OpenChannel
    {
        Kr610::ChannelInfo info;
        std::shared_ptr<HidConnection> connection;
    };

    OpenChannel &channel(Channel which) { return which == Channel::Command ? m_command : m_data; }
    // Sends a request and reads the data channel's reply to it.
    bool request(const QByteArray &body, QByteArray &reply);
    // A data-channel write followed by its status wait.
    bool writeAndWait(const QByteArray &body, int statusIndex);
    int mouseType() const;
    void forgetProfile();

    DeviceClock &m_clock;
    OpenChannel m_command;
    OpenChannel m_data;
    USHORT m_wantedVendorId = 0;
    USHORT m_wantedProductId = 0;
    USHORT m_versionNumber = 0;
    QByteArray m_image;
    Kr610::Adjustment m_adjustment;
    bool m_hasProfile = false;
};
