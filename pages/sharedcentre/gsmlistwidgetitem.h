#pragma once

// The row widgets of the shared-configuration centre's lists: one shared
// item (TransferModel) per row, its labels filled from the record, its two
// buttons reported with a copy of the record. The local configuration
// list's row is in gsmlistwidgetitemwithtext.h.
//
// Texts from the server (names, descriptions, nicknames) are shown as plain
// text, never read as markup. Main thread only; the list that shows a row
// owns it.

#include "vocabulary/transfermodel.h"

#include <QWidget>

class KWebImage;
class QLabel;
class QPushButton;

// The base of every row: the record and the four signals.
class GSMListWidgetItem : public QWidget
{
    Q_OBJECT

public:
    explicit GSMListWidgetItem(QWidget *parent = nullptr);

    // Keeps a copy of the record and fills the form from it.
    void setModel(const TransferModel &model);
    TransferModel getModel() const { return m_model; }

signals:
    void sig_clickBtn1(TransferModel model);
    void sig_clickBtn2(TransferModel model);
    void sig_clickBtn3(TransferModel model);
    void sig_clickBtn4(TransferModel model);

protected:
    virtual void fillFromModel() = 0;

    TransferModel m_model;
};

// Where a centre row places its columns (x and width of each label; a width
// of 0 leaves the label out).
struct CentreRowColumns
{
    int height;
    int nameX, nameWidth;
    int imageX;
    int detailX, detailWidth;
    int userNameX;
    int downloadCountX;
};

// The columns of the rows of a centre tab (ItemType 2, 3 or 4, in row
// pixels); the page stands its column headers over them.
CentreRowColumns centreRowColumns(int itemType);

// Columns every centre row has at the same place, in row pixels.
namespace CentreRowPlaces {
inline constexpr int kRowWidth = 980;
inline constexpr int kDeviceX = 395;
inline constexpr int kDateX = 595;
inline constexpr int kDownloadWordX = 738;
inline constexpr int kDetailButtonX = 827;
inline constexpr int kDownloadButtonX = 886;
inline constexpr int kButtonWidth = 49;
} // namespace CentreRowPlaces

// The form and the two buttons shared by the three centre rows: "详情"
// (sig_clickBtn1) and "下载" (sig_clickBtn2).
class GSMListWidgetItemCentre : public GSMListWidgetItem
{
    Q_OBJECT

public:
    QLabel *configNameLabel() const { return mConfigName; }
    QLabel *detailLabel() const { return mDetail; }
    QLabel *imageLabel() const { return mImage; }
    QPushButton *detailButton() const { return mDetailBtn; }
    QPushButton *downloadButton() const { return mDownloadBtn; }

protected:
    GSMListWidgetItemCentre(QWidget *parent, const CentreRowColumns &columns);
    // The labels every centre row fills the same way: device, nickname,
    // date and download count.
    void fillCommonLabels();

    QLabel *mConfigName = nullptr;
    QLabel *mImage = nullptr;
    QLabel *mDetail = nullptr;
    QLabel *mDriver = nullptr;
    QLabel *mUserName = nullptr;
    QLabel *mDate = nullptr;
    QLabel *mDownloadCount = nullptr;
    QPushButton *mDetailBtn = nullptr;
    QPushButton *mDownloadBtn = nullptr;

private slots:
    void on_mDetailBtn_clicked();
    void on_mDownloadBtn_clicked();
};

// A shared configuration: name cut to 16 bytes, description to 28.
class GSMListWidgetItemCommon2 : public GSMListWidgetItemCentre
{
    Q_OBJECT

public:
    explicit GSMListWidgetItemCommon2(QWidget *parent = nullptr);

protected:
    void fillFromModel() override;
};

// A shared macro: name cut to 16 bytes, description elided to 207 pixels.
class GSMListWidgetItemMacro : public GSMListWidgetItemCentre
{
    Q_OBJECT

public:
    explicit GSMListWidgetItemMacro(QWidget *parent = nullptr);

protected:
    void fillFromModel() override;
};

// A shared screen picture: the picture of fileUrl instead of a name, the
// description cut to 20 bytes.
class GSMListWidgetItemOLED : public GSMListWidgetItemCentre
{
    Q_OBJECT

public:
    explicit GSMListWidgetItemOLED(QWidget *parent = nullptr);
    ~GSMListWidgetItemOLED() override;

protected:
    void fillFromModel() override;

private:
    // Made anew on every fill, with the row as parent.
    KWebImage *mWebImage = nullptr;
};
