/*
 * Builds the rows of the shared-centre lists. Every centre row shares one layout: fixed columns
 * from CentreRowPlaces plus per-tab columns from centreRowColumns. Each subclass's fillFromModel
 * puts the stored TransferModel into the labels. setModel stores a copy first and then calls the
 * virtual fill, so a subclass always fills from m_model. The two buttons emit that stored copy,
 * through slots joined by object name.
 */
#include "pages/sharedcentre/gsmlistwidgetitem.h"

#include "widgets/localbytetext.h"
#include "widgets/formchild.h"

#include "cloud/kwebimage.h"
#include "vocabulary/logging.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Same family as named in the style sheets below; passed to the pixel-width eliding so that the
// measuring matches what is drawn.
const QString kFontFamily = QStringLiteral("Source Han Sans CN");

// colour is a literal such as "#68aeb4", put unescaped into the sheet.
QString labelStyle(const char *colour)
{
    return QStringLiteral("QLabel{color:%1;font-size:12px;font-family:\"Source Han Sans CN\";"
                          "background:transparent;}")
        .arg(QLatin1String(colour));
}

QString rowButtonStyle()
{
    return QStringLiteral(
        "QPushButton{color:#40c1d9;font-size:12px;font-family:\"Source Han Sans CN\";border:none;"
        "background:rgba(64, 197, 221, 0.1);}"
        "QPushButton:hover{background:rgba(64, 197, 221, 0.35);}");
}

// A label that never reads its text as markup.
QLabel *rowLabel(QWidget *row, const char *name, int x, int width, const char *colour,
                 const QString &designText)
{
    // Labels are centred vertically in the row: in a 40-pixel row, (40 - 20) / 2 gives y 10.
    const int height = 20;
    auto *label = formChild<QLabel>(row, name, QRect(x, (row->height() - height) / 2, width, height),
                                    labelStyle(colour));
    // Set before the text, so server text such as "<b>x</b>" shows its angle brackets.
    label->setTextFormat(Qt::PlainText);
    label->setText(designText);
    return label;
}

QPushButton *rowButton(QWidget *row, const char *name, int x, const QString &text)
{
    // Buttons are 24 high, centred in the same way: (40 - 24) / 2 = 8 in a 40-pixel row, 14 in a
    // 52-pixel one.
    auto *button = formChild<QPushButton>(row, name,
                                          QRect(x, (row->height() - 24) / 2, CentreRowPlaces::kButtonWidth, 24),
                                          rowButtonStyle());
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Fields in order: height, nameX, nameWidth, imageX, detailX, detailWidth, userNameX,
// downloadCountX. Screen-picture rows are 52 high with no name label and a picture at x 49. The
// other two tabs are 40 high with a name at 48, no picture, and differ only in the detail column
// (178 wide 207, or 185 wide 182).
CentreRowColumns centreRowColumns(int itemType)
{
    switch (itemType) {
    case ItemTypeMacro:
        return {40, 48, 104, 0, 178, 207, 475, 769};
    case ItemTypeOled:
        return {52, 0, 0, 49, 108, 260, 493, 770};
    default:
        return {40, 48, 104, 0, 185, 182, 475, 769};
    }
}

GSMListWidgetItem::GSMListWidgetItem(QWidget *parent)
    : QWidget(parent)
{
}

// Callers must go through here, not write m_model, for the labels to follow the record.
void GSMListWidgetItem::setModel(const TransferModel &model)
{
    m_model = model;
    fillFromModel();
}

// Only the labels that exist for the tab are made, so a subclass must touch only the pointers its
// columns create (mConfigName is null in picture rows, mImage in the others).
GSMListWidgetItemCentre::GSMListWidgetItemCentre(QWidget *parent, const CentreRowColumns &columns)
    : GSMListWidgetItem(parent)
{
    using namespace CentreRowPlaces;
    setObjectName(QStringLiteral("GSMListWidgetItem"));
    resize(kRowWidth, columns.height);
    setMinimumSize(kRowWidth, columns.height);
    if (columns.nameWidth > 0)
        mConfigName = rowLabel(this, "mConfigName", columns.nameX, columns.nameWidth, "#b4e4e7",
                               tr("文件名称"));
    if (columns.imageX > 0) {
        // A 36-pixel square: y is (52 - 36) / 2 = 8 in a picture row.
        mImage = formChild<QLabel>(this, "mImage", QRect(columns.imageX, (columns.height - 36) / 2, 36, 36),
                                   QStringLiteral("QLabel{background:black;border-radius:4px;}"));
        mImage->setAlignment(Qt::AlignCenter);
    }
    // The texts given here are placeholders until setModel fills the row.
    mDetail = rowLabel(this, "mDetail", columns.detailX, columns.detailWidth, "#68aeb4",
                       tr("描述：巴拉巴拉"));
    mDriver = rowLabel(this, "mDriver", kDeviceX, 72, "#68aeb4", tr("设备名称"));
    mUserName = rowLabel(this, "mUserName", columns.userNameX, 110, "#68aeb4", tr("用户名"));
    mDate = rowLabel(this, "mDate", kDateX, 132, "#68aeb4", QStringLiteral("2018-03-07 20:30"));
    rowLabel(this, "label_7", kDownloadWordX, 28, "#68aeb4", tr("下载"));
    mDownloadCount = rowLabel(this, "mDownloadCount", columns.downloadCountX, 52, "#68aeb4",
                              QStringLiteral("2826"));
    mDetailBtn = rowButton(this, "mDetailBtn", kDetailButtonX, tr("详情"));
    mDownloadBtn = rowButton(this, "mDownloadBtn", kDownloadButtonX, tr("下载"));
    // Joins on_mDetailBtn_clicked and on_mDownloadBtn_clicked by the object names given above;
    // renaming a button breaks the link silently.
    QMetaObject::connectSlotsByName(this);
}

void GSMListWidgetItemCentre::fillCommonLabels()
{
    // Shared by the three subclasses; the download count goes in as a decimal number.
    mDriver->setText(m_model.deviceName);
    mUserName->setText(m_model.nickname);
    mDate->setText(m_model.createdTime);
    mDownloadCount->setText(QString::number(m_model.downloadCount));
}

void GSMListWidgetItemCentre::on_mDetailBtn_clicked()
{
    emit sig_clickBtn1(m_model);
}

void GSMListWidgetItemCentre::on_mDownloadBtn_clicked()
{
    emit sig_clickBtn2(m_model);
}

GSMListWidgetItemCommon2::GSMListWidgetItemCommon2(QWidget *parent)
    : GSMListWidgetItemCentre(parent, centreRowColumns(ItemTypeConfig))
{
}

void GSMListWidgetItemCommon2::fillFromModel()
{
    // Both cuts are in local bytes, not characters, and end with "...".
    mConfigName->setText(truncateByLocalBytes(m_model.configName, 16, QStringLiteral("...")));
    mDetail->setText(truncateByLocalBytes(m_model.description, 28, QStringLiteral("...")));
    fillCommonLabels();
}

GSMListWidgetItemMacro::GSMListWidgetItemMacro(QWidget *parent)
    : GSMListWidgetItemCentre(parent, centreRowColumns(ItemTypeMacro))
{
}

void GSMListWidgetItemMacro::fillFromModel()
{
    mConfigName->setText(truncateByLocalBytes(m_model.configName, 16, QStringLiteral("...")));
    // The description is cut by measured pixels at 12 px, and 207 equals this tab's detail column
    // width.
    mDetail->setText(elideByPixelWidth(m_model.description, 207, QStringLiteral("..."), 12, kFontFamily));
    fillCommonLabels();
}

GSMListWidgetItemOLED::GSMListWidgetItemOLED(QWidget *parent)
    : GSMListWidgetItemCentre(parent, centreRowColumns(ItemTypeOled))
{
}

GSMListWidgetItemOLED::~GSMListWidgetItemOLED()
{
    // Logs the record's download count as the row goes.
    qCDebug(lcUi) << "~GSMListWidgetItemOLED" << m_model.downloadCount;
}

void GSMListWidgetItemOLED::fillFromModel()
{
    // There is no name label to fill here; the picture stands in its place.
    mDetail->setText(truncateByLocalBytes(m_model.description, 20, QStringLiteral("...")));
    fillCommonLabels();
    // A row given another record drops the fetch of its earlier picture
    // and shows none until the new one is there.
    delete mWebImage;
    mImage->clear();
    // The new loader is a child of the row, so it goes with the row if not replaced first.
    mWebImage = new KWebImage(this);
    mWebImage->load(m_model.fileUrl, mImage);
}
