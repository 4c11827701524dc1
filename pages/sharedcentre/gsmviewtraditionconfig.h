#pragma once

// The local configuration list: the panel that slides in over the right
// side of the main window with one row per configuration of the open
// model (the default one first, without buttons), an add button, and per
// row rename, share and delete. A click on a row asks the window to switch
// the mouse to that configuration. The files, the selection, sharing and
// deleting belong to the configuration controller; the list only shows and
// asks. Main thread only.

#include "vocabulary/transfermodel.h"

#include <QModelIndex>
#include <QVector>
#include <QWidget>

class GSMListWidgetItemWithText;
class LocalConfigReader;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPropertyAnimation;
class QPushButton;

class GSMViewTraditionConfig : public QWidget
{
    Q_OBJECT

public:
    // How long the reload after an accepted rename waits.
    static constexpr int kReloadAfterRenameMs = 200;

    explicit GSMViewTraditionConfig(QWidget *parent = nullptr);
    ~GSMViewTraditionConfig() override;

    // Refills the list from the configuration files of a mouse type: the
    // files are read on a worker, then the rows are brought in line with
    // them on the UI thread (rows that stay are kept; many new rows are made
    // a few per turn of the event loop), with no row current and the list
    // at its top. With selectStored the configuration stored in the model's
    // settings is selected once the rows are there.
    void updateWidgetData(int deviceType, bool selectStored);
    // Whether a refill is on its way.
    bool isFilling() const;
    void showWithAnimation();
    void hideWithAnimation();
    // Makes the row of the name current; an unknown name changes nothing.
    // Asked for during a refill, it holds for the refilled rows.
    void selectItemByTitle(const QString &title);

    QListWidget *listWidget() const { return m_listWidget; }
    QPushButton *addButton() const { return m_btnAdd; }
    const QVector<GSMListWidgetItemWithText *> &rows() const { return mItemWidgets; }

signals:
    void sig_hotShareButtonClicked(int type);
    void sig_itemClicked(TransferModel model);

public slots:
    void addListItem(TransferModel data, bool first);
    void addListItem(TransferModel data);
    void deleteListItemByTitle(QString title);
    void deleteListItemByIndex(int index);
    void updateWidgetDataSingle();
    void onSharedButtonClicked(TransferModel model);
    void onDeleteButtonClicked(TransferModel model);
    void on_m_btnAdd_clicked();
    void on_m_btnRecommend_clicked();
    void on_clickItem(QModelIndex index);
    void on_closedAnimation();

private:
    void buildForm();
    void insertRow(int index, const TransferModel &data);
    void removeRow(int row);
    // The read records arrived: the rows follow them.
    void onRecordsRead(const QVector<TransferModel> &records);
    // Brings the rows a step closer to the read records; false while rows
    // are still to be made (the next turn of the event loop goes on).
    bool syncRows(const QVector<TransferModel> &records, int rowsToMake);
    void continueFill();
    void finishFill();
    // A row change made while a refill reads: the reading may predate the
    // change, so it starts again.
    void rereadIfFilling();
    // The row of a name: the first for the default configuration (the last
    // one read leads), else the last.
    QListWidgetItem *itemOfTitle(const QString &title) const;

    QWidget *m_widgetMain = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnRecommend = nullptr;
    QListWidget *m_listWidget = nullptr;

    QVector<GSMListWidgetItemWithText *> mItemWidgets;
    LocalConfigReader *mReader = nullptr;
    int mFillType = 0;
    QVector<TransferModel> mReadRecords; // the rows being made follow them
    bool mMakingRows = false;
    bool mSelectStoredAfterFill = false;
    bool mScrollToBottomAfterFill = false;
    QString mTitleAfterFill;
    QPropertyAnimation *mShowAnimation = nullptr;
    QPropertyAnimation *mHideAnimation = nullptr;
};
