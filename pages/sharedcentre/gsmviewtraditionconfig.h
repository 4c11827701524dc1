#pragma once

// The local configuration list: the panel that slides in over the right
// side of the main window with one row per configuration of the open
// model (the default one first, without buttons), an add button, and per
// row rename, share and delete. A click on a row asks the window to switch
// the mouse to that configuration. The files, the selection, sharing and
// deleting belong to the configuration controller; the list only shows and
// asks. Main thread only.

#include "vocabulary/transfermodel.h"

#include <QMap>
#include <QModelIndex>
#include <QVector>
#include <QWidget>

class GSMListWidgetItemWithText;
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

    // Rebuilds the list from the configuration files of a mouse type; with
    // selectStored the configuration stored in the model's settings is
    // selected afterwards.
    void updateWidgetData(int deviceType, bool selectStored);
    void showWithAnimation();
    void hideWithAnimation();
    // Makes the row of the name current; an unknown name changes nothing.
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
    void clearRows();
    void removeRow(int row);

    QWidget *m_widgetMain = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnRecommend = nullptr;
    QListWidget *m_listWidget = nullptr;

    QVector<GSMListWidgetItemWithText *> mItemWidgets;
    QMap<QString, QListWidgetItem *> mItemMap;
    QPropertyAnimation *mShowAnimation = nullptr;
    QPropertyAnimation *mHideAnimation = nullptr;
};
