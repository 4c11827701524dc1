/*
 * Builds the macro tree's row widgets and hands them out by kind. Every constructor forces its
 * kind into the record through withKind, sizes the row, builds its children and ends with
 * updateTitle, and setData keeps that kind afterwards too. File and folder rows share one title
 * input: startEdit opens it, and its editingFinished runs finishEdit and then the file or folder
 * title rule. That rule's outcome either keeps the text, brings back the stored name, or stores
 * the typed name and emits sig_item2. createMacroTreeRow and macroTreeRowSize map the same kinds
 * to a row class and to its size.
 */
#include "pages/macrotree/kmacrotreewidgetitem.h"

#include "common/gsmtipsctl.h"
#include "pages/macrotree/macrotitlerule.h"
#include "widgets/texthelpers.h"

#include <QCheckBox>
#include "vocabulary/logging.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// How long restoreTitle's too-long tip stays up, in milliseconds.
constexpr int kTipMilliseconds = 2000;
// From this many characters on, a file row's title also gets the elided
// placeholder and the whole name as tool tip.
constexpr int kLongTitleLength = 15;
// Longest text a title input takes at all.
constexpr int kTitleInputMaxLength = 100;

// The rows' looks are in the tree's style sheet (KMacroTreeWidgetType.qss),
// chosen by object name and, for the default folder's icon, this property.
const char kDefaultFolderProperty[] = "defaultFolder";
// A folder row showing exactly this title gets the defaultFolder property set; any other title
// clears it.
const QString kDefaultFolderTitle = QStringLiteral("默认文件夹");

// macroTreeRowSize returns these same values, so the size planned for a kind matches the widget
// its row gets.
constexpr QSize kFileRowSize(360, 32);
constexpr QSize kFolderRowSize(300, 32);
constexpr QSize kCheckRowSize(362, 30);
constexpr QSize kSmallRowSize(300, 24);
// Where a file row's share button sits in a root row.
constexpr QRect kShareButtonGeometry(330, 8, 12, 15);

// Takes the record by value and returns the copy with its kind replaced, so each row class fixes
// its own kind whatever itemType the caller passed; a record with itemType 0 given to the file row
// comes out with 3.
KMacroTreeWidgetItemData withKind(KMacroTreeWidgetItemData data, int kind)
{
    data.itemType = kind;
    return data;
}

} // namespace

// --- KMacroTreeWidgetItem ---------------------------------------------------------

KMacroTreeWidgetItem::KMacroTreeWidgetItem(const KMacroTreeWidgetItemData &data, QWidget *parent)
    : QWidget(parent), m_data(data)
{
}

KMacroTreeWidgetItem::~KMacroTreeWidgetItem()
{
    qCDebug(lcUi) << " - KMacroTreeWidgetItem";
}

void KMacroTreeWidgetItem::setData(const KMacroTreeWidgetItemData &data)
{
    // The kind belongs to the row's class, so it survives the new record: a record with another
    // itemType changes the path and name but not the kind.
    const int kind = m_data.itemType;
    m_data = data;
    m_data.itemType = kind;
    updateTitle();
}

// No-op defaults, so a controller may call these on any row; rows without a title input or share
// button ignore them.
void KMacroTreeWidgetItem::startEdit() {}

void KMacroTreeWidgetItem::moveShareButton(int, int) {}

// --- KMacroTitleRow -----------------------------------------------------------------

void KMacroTitleRow::buildTitle(const QRect &geometry)
{
    mTitle = new QLineEdit(this);
    mTitle->setObjectName(QStringLiteral("mTitle"));
    mTitle->setGeometry(geometry);
    // The input takes no typing until startEdit enables it, and finishEdit disables it again.
    mTitle->setEnabled(false);
    mTitle->setContextMenuPolicy(Qt::NoContextMenu);
    // A hard cap on input length; textChange then cuts the text further to kMacroTitleMaxLength.
    mTitle->setMaxLength(kTitleInputMaxLength);
    // editingFinished is virtual, so the file or folder row's own rule runs.
    connect(mTitle, &QLineEdit::editingFinished, this, &KMacroTitleRow::editingFinished);
    connect(mTitle, &QLineEdit::textChanged, this, &KMacroTitleRow::textChange);
}

void KMacroTitleRow::startEdit()
{
    m_editing = true;
    // Never cleared, so once any edit has begun isAsMade stays false for the row's life.
    m_editBegun = true;
    mTitle->setEnabled(true);
    mTitle->setFocus(Qt::OtherFocusReason);
    // Selecting the whole title makes the first keystroke replace it.
    mTitle->selectAll();
}

void KMacroTitleRow::textChange(const QString &text)
{
    // setText re-emits textChanged with the cut text, which passes this check, so the cut runs
    // once; pasting twelve characters leaves the first eight.
    if (text.size() > kMacroTitleMaxLength)
        mTitle->setText(cutMacroTitle(text));
}

bool KMacroTitleRow::finishEdit()
{
    if (!m_editing)
        return false;
    // Cleared before disabling the input, so the second report that disabling triggers finds no
    // open edit and is ignored.
    m_editing = false;
    mTitle->setEnabled(false);
    return true;
}

void KMacroTitleRow::restoreTitle(bool tooLong)
{
    // setText runs textChange too, so the shown name is cut to kMacroTitleMaxLength like typed
    // text.
    mTitle->setText(m_data.name);
    if (tooLong)
        GSMTipsCtl::instance()->showTips(tr("名称长度超长"), GSMDialogTipsSuccess, kTipMilliseconds);
}

// --- KMacroTreeWidgetItemFile ---------------------------------------------------------

KMacroTreeWidgetItemFile::KMacroTreeWidgetItemFile(const KMacroTreeWidgetItemData &data,
                                                   QWidget *parent)
    : KMacroTitleRow(withKind(data, KMacroTreeWidgetItemTypeFile), parent)
{
    setObjectName(QStringLiteral("KMacroTreeWidgetItemFile"));
    resize(kFileRowSize);
    m_sharePos = kShareButtonGeometry.topLeft();
    buildTitle(QRect(16, 6, 180, 18));
    updateTitle();
}

QPushButton *KMacroTreeWidgetItemFile::shareButton()
{
    if (!mShareBtn) {
        mShareBtn = new QPushButton(this);
        mShareBtn->setObjectName(QStringLiteral("mShareBtn"));
        mShareBtn->setGeometry(QRect(m_sharePos, kShareButtonGeometry.size()));
        mShareBtn->setFocusPolicy(Qt::NoFocus);
        connect(mShareBtn, &QPushButton::clicked, this, &KMacroTreeWidgetItemFile::on_mShareBtn_clicked);
        mShareBtn->hide();
    }
    return mShareBtn;
}

void KMacroTreeWidgetItemFile::moveShareButton(int x, int y)
{
    // Stored even when no button exists yet, so shareButton places a button made later at the last
    // position given.
    m_sharePos = QPoint(x, y);
    if (mShareBtn)
        mShareBtn->move(m_sharePos);
}

void KMacroTreeWidgetItemFile::updateTitle()
{
    mTitle->setText(m_data.name);
    // Only names of 15 characters or more get setPlaceholderElided; the length is that of the
    // stored name, not of the shown text.
    if (m_data.name.size() >= kLongTitleLength)
        setPlaceholderElided(mTitle, m_data.name);
}

void KMacroTreeWidgetItemFile::editingFinished()
{
    if (!finishEdit())
        return;
    // Read after finishEdit, so a second report never reaches the rule. With an old title "Macro":
    // typed spaces bring it back silently, "Macro" keeps it with no signal, and "Macro2" is stored
    // untrimmed and sent.
    const QString typed = mTitle->text();
    switch (judgeFileTitleEdit(m_data.name, typed)) {
    case TitleEditOutcome::Keep:
        return;
    case TitleEditOutcome::RestoreSilently:
        restoreTitle(false);
        return;
    case TitleEditOutcome::RestoreTooLong:
        restoreTitle(true);
        return;
    case TitleEditOutcome::Rename:
        // The record is updated before emitting, so the signal carries the new name and the row
        // already matches it.
        m_data.name = typed;
        emit sig_item2(m_data);
        return;
    }
}

void KMacroTreeWidgetItemFile::on_mShareBtn_clicked()
{
    // Sends the row's record as the share request.
    emit sig_item1(m_data);
}

// --- KMacroTreeWidgetItemFolder -------------------------------------------------------

KMacroTreeWidgetItemFolder::KMacroTreeWidgetItemFolder(const KMacroTreeWidgetItemData &data,
                                                       QWidget *parent)
    : KMacroTitleRow(withKind(data, KMacroTreeWidgetItemTypeFolder), parent)
{
    setObjectName(QStringLiteral("KMacroTreeWidgetItemFolder"));
    resize(kFolderRowSize);
    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setGeometry(20, 8, 16, 15);
    // Starting false lets updateTitle skip the repolish for every folder but the default one.
    label_2->setProperty(kDefaultFolderProperty, false);
    buildTitle(QRect(50, 6, 128, 18));
    // Unlike file rows, the folder's title input takes no focus from Tab or clicks.
    mTitle->setFocusPolicy(Qt::NoFocus);
    mTitle->setText(tr("未载入数据"));
    updateTitle();
}

void KMacroTreeWidgetItemFolder::updateTitle()
{
    mTitle->setText(m_data.name);
    // Compares the text as shown, after any cut textChange made; a fresh row named "默认文件夹" flips
    // the property from false to true and repolishes its icon.
    const bool isDefault = mTitle->text() == kDefaultFolderTitle;
    // When the state is unchanged it returns early, so the icon is repolished only when the
    // property flips.
    if (label_2->property(kDefaultFolderProperty).toBool() == isDefault)
        return;
    label_2->setProperty(kDefaultFolderProperty, isDefault);
    // A style sheet reads properties when it polishes the widget.
    label_2->style()->unpolish(label_2);
    // Unpolishing first drops the old rules; polishing again applies the sheet with the new
    // property value.
    label_2->style()->polish(label_2);
    label_2->update();
}

void KMacroTreeWidgetItemFolder::editingFinished()
{
    if (!finishEdit())
        return;
    const QString typed = mTitle->text();
    // The folder rule never returns RestoreSilently, and a blank title reaches Rename: with old
    // "A", typed "" differs, trims to length 0 and is sent as the new name.
    switch (judgeFolderTitleEdit(m_data.name, typed)) {
    case TitleEditOutcome::Keep:
        return;
    case TitleEditOutcome::RestoreSilently:
    case TitleEditOutcome::RestoreTooLong:
        // Both restore outcomes show the too-long tip here.
        restoreTitle(true);
        return;
    case TitleEditOutcome::Rename:
        m_data.name = typed;
        emit sig_item2(m_data);
        return;
    }
}

// --- KMacroTreeWidgetItemFileWithoutShare ---------------------------------------------

KMacroTreeWidgetItemFileWithoutShare::KMacroTreeWidgetItemFileWithoutShare(
    const KMacroTreeWidgetItemData &data, QWidget *parent)
    : KMacroTreeWidgetItem(withKind(data, KMacroTreeWidgetItemTypeFileWithoutShare), parent)
{
    setObjectName(QStringLiteral("KMacroTreeWidgetItemFileWithoutShare"));
    resize(kCheckRowSize);
    mCheckBox = new QCheckBox(QStringLiteral("CheckBox"), this);
    mCheckBox->setObjectName(QStringLiteral("checkBox"));
    mCheckBox->setGeometry(0, 0, 361, 30);
    mCheckBox->setFocusPolicy(Qt::NoFocus);
    // Ticks go through the controller's tick rule only.
    mCheckBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *cover = new QWidget(this);
    cover->setObjectName(QStringLiteral("widget"));
    cover->setGeometry(-10, 0, 181, 71);
    updateTitle();
}

bool KMacroTreeWidgetItemFileWithoutShare::isChecked() const
{
    // A partially checked box counts as not checked here.
    return mCheckBox->checkState() == Qt::Checked;
}

bool KMacroTreeWidgetItemFileWithoutShare::isAsMade() const
{
    // Only a fully unchecked box counts as made; a partially checked one is neither checked nor as
    // made.
    return mCheckBox->checkState() == Qt::Unchecked;
}

void KMacroTreeWidgetItemFileWithoutShare::setChecked()
{
    // Toggles despite its name: a checked box becomes unchecked, and an unchecked or partially
    // checked one becomes checked.
    mCheckBox->setChecked(!isChecked());
    qCDebug(lcUi) << "KMacroTreeWidgetItemFileWithoutShare::setChecked" << m_data.fullPath;
}

void KMacroTreeWidgetItemFileWithoutShare::updateTitle()
{
    // The title goes onto the check box itself, without the cut or elision other rows apply.
    mCheckBox->setText(m_data.name);
}

// --- Compact rows ---------------------------------------------------------------------

KMacroTreeWidgetItemSmall::KMacroTreeWidgetItemSmall(const KMacroTreeWidgetItemData &data, int kind,
                                                     QWidget *parent)
    : KMacroTreeWidgetItem(withKind(data, kind), parent)
{
    resize(kSmallRowSize);
    mTitle = new QLabel(this);
    mTitle->setObjectName(QStringLiteral("mTitle"));
    mTitle->setGeometry(QRect(QPoint(0, 0), kSmallRowSize));
    // Plain text, so names with markup characters show as typed.
    mTitle->setTextFormat(Qt::PlainText);
    updateTitle();
}

void KMacroTreeWidgetItemSmall::updateTitle()
{
    setLabelTextElided(mTitle, m_data.name);
}

KMacroTreeWidgetItemFolderSmall::KMacroTreeWidgetItemFolderSmall(const KMacroTreeWidgetItemData &data,
                                                                 QWidget *parent)
    : KMacroTreeWidgetItemSmall(data, KMacroTreeWidgetItemTypeFolderSmall, parent)
{
    setObjectName(QStringLiteral("KMacroTreeWidgetItemFolderSmall"));
}

KMacroTreeWidgetItemFileSmall::KMacroTreeWidgetItemFileSmall(const KMacroTreeWidgetItemData &data,
                                                             QWidget *parent)
    : KMacroTreeWidgetItemSmall(data, KMacroTreeWidgetItemTypeFileSmall, parent)
{
    setObjectName(QStringLiteral("KMacroTreeWidgetItemFileSmall"));
}

// --- Factory ------------------------------------------------------------------------------

KMacroTreeWidgetItem *createMacroTreeRow(int kind, const KMacroTreeWidgetItemData &data,
                                         QWidget *parent)
{
    switch (kind) {
    case KMacroTreeWidgetItemTypeFolder:
        return new KMacroTreeWidgetItemFolder(data, parent);
    case KMacroTreeWidgetItemTypeFolderSmall:
        return new KMacroTreeWidgetItemFolderSmall(data, parent);
    case KMacroTreeWidgetItemTypeFile:
        return new KMacroTreeWidgetItemFile(data, parent);
    case KMacroTreeWidgetItemTypeFileSmall:
        return new KMacroTreeWidgetItemFileSmall(data, parent);
    case KMacroTreeWidgetItemTypeFileWithoutShare:
        return new KMacroTreeWidgetItemFileWithoutShare(data, parent);
    // Kind 0 and unknown kinds have no row class.
    default:
        return nullptr;
    }
}

QSize macroTreeRowSize(int kind)
{
    switch (kind) {
    case KMacroTreeWidgetItemTypeFolder:
        return kFolderRowSize;
    case KMacroTreeWidgetItemTypeFolderSmall:
    case KMacroTreeWidgetItemTypeFileSmall:
        return kSmallRowSize;
    case KMacroTreeWidgetItemTypeFile:
        return kFileRowSize;
    case KMacroTreeWidgetItemTypeFileWithoutShare:
        return kCheckRowSize;
    default:
        // An invalid size marks a kind without rows; planMacroTree checks isValid so that such a
        // file kind gets no file rows.
        return QSize();
    }
}
