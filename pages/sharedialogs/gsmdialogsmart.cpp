#include "pages/sharedialogs/gsmdialogsmart.h"

#include "cloud/kwebimage.h"
#include "widgets/fileiconpixmap.h"
#include "widgets/formchild.h"

#include <QFileInfo>
#include <QLabel>
#include <QUrl>

namespace {

// The program's icon at the given place. A shared item names its icon's
// picture on the server; an item of this computer names the program itself,
// whose icon the desktop gives.
void showProgramIcon(QDialog *dialog, const QRect &geometry, const QString &source)
{
    auto *icon = formChild<QLabel>(dialog, "mProgramIcon", geometry,
                                   QStringLiteral("QLabel{background:transparent;}"));
    icon->setAlignment(Qt::AlignCenter);
    const QUrl url(source);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        // The cache object goes with the dialog.
        (new KWebImage(dialog))->load(source, icon);
        return;
    }
    const QString path = url.isLocalFile() ? url.toLocalFile() : source;
    if (QFileInfo(path).isAbsolute())
        icon->setPixmap(saveFileIconPixmap(path, QString(), geometry.size()));
}

} // namespace

GSMDialogSmartShared::GSMDialogSmartShared(TransferModel model, QWidget *parent)
    : GSMDialogTraditionShare(Form{"GSMDialogSmartShared", tr("智能配置-分享"), tr("智能配置分享"), 172, 11, 17},
                              model, parent)
{
    // Left of the name, on the name's row.
    showProgramIcon(this, QRect(120, 104, 26, 26), model.configImgUrl);
}

GSMDialogSmartInfo::GSMDialogSmartInfo(TransferModel model, QWidget *parent)
    : GSMDialogTraditionInfo(Form{"GSMDialogSmartInfo", tr("智能配置-详情"), tr("智能配置详情"),
                                  QRect(144, 17, 140, 23), Qt::AlignLeft | Qt::AlignVCenter,
                                  QStringLiteral("PingFang SC Regular")},
                             model, parent)
{
    // Before the name, which moves right to make room.
    showProgramIcon(this, QRect(39, 76, 24, 24), model.configImgUrl);
    m_name->setGeometry(69, 78, 150, 20);
}
